#include "framework/core/backend/Message.h"

#include "framework/core/Backend.h"

namespace {

// The records being delivered on this thread, the innermost last. Each lives
// on its deliverer's stack for as long as it is listed.
struct Delivery {
    const afx::Message* message;
    const Delivery* outer;
};
thread_local const Delivery* t_innermost = nullptr;

} // namespace

afx::Message afx::MessageFor(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Message { wnd, message, wParam, lParam, wnd != nullptr ? wnd->m_hWnd : nullptr, wParam, lParam, nullptr };
}

LRESULT afx::Deliver(const Message& message)
{
    const Delivery delivery { &message, t_innermost };
    t_innermost = &delivery;
    // The window may be destroyed and its object deleted by the handler:
    // nothing of it is touched afterwards.
    const LRESULT result = Deliver(message.wnd, message.message, message.wParam, message.lParam);
    t_innermost = delivery.outer;
    return result;
}

const afx::Message* afx::HandledMessage(HWND hWnd, UINT message)
{
    if (t_innermost == nullptr || hWnd == nullptr)
        return nullptr;
    const Message* current = t_innermost->message;
    return current->hWnd == hWnd && current->message == message ? current : nullptr;
}
