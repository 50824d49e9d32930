#include "framework/win32/WndProc.h"

#include <unordered_map>
#include <vector>

#include "framework/Dc.h"
#include "framework/core/backend/Drawing.h"
#include "framework/win32/FrameMessages.h"

namespace afx::win32 {
namespace {

    struct Attachment {
        CWnd* wnd;
        WNDPROC super;
    };

    // One user-interface thread: the map needs no lock. It outlives the static
    // objects, whose windows may still go at exit.
    std::unordered_map<HWND, Attachment>& Attachments()
    {
        static auto* attachments = new std::unordered_map<HWND, Attachment>;
        return *attachments;
    }

    thread_local CWnd* t_creating = nullptr;
    thread_local const CREATESTRUCT* t_creatingParams = nullptr;
    thread_local std::vector<NativeMessage> t_messages;

    void Attach(HWND hWnd, CWnd* pWnd)
    {
        auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
        WNDPROC super = DefWindowProcW;
        if (current != &WndProc) {
            super = current;
            SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WndProc));
        }
        Attachments()[hWnd] = Attachment { pWnd, super };
        AttachPeer(*pWnd, MakeWindowPeer(hWnd));
    }

    LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND && t_creating != nullptr) {
            CWnd* pWnd = t_creating;
            t_creating = nullptr;
            Attach(reinterpret_cast<HWND>(wParam), pWnd);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // Runs the handler with the framework's parameters. A device context or a
    // window handle becomes the framework's object for the handler's duration.
    LRESULT DeliverTranslated(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            return Deliver(pWnd, message, reinterpret_cast<WPARAM>(FromHandle(reinterpret_cast<HWND>(wParam))), lParam);
        case WM_ERASEBKGND: {
            // The system's context: the handler draws into it, the system frees it.
            CDC dc;
            afx::AttachDcPeer(dc, afx::backend::MakeBorrowedDcPeer(reinterpret_cast<HDC>(wParam)));
            return Deliver(pWnd, message, reinterpret_cast<WPARAM>(&dc), lParam);
        }
        case WM_NCCREATE:
        case WM_CREATE: {
            // The window was made through the wide API; the handler sees the
            // narrow parameters its creator gave, with what the system filled in.
            const auto* wide = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            CREATESTRUCT narrow {};
            narrow.lpCreateParams = wide->lpCreateParams;
            narrow.hInstance = wide->hInstance;
            narrow.hMenu = wide->hMenu;
            narrow.hwndParent = wide->hwndParent;
            narrow.cy = wide->cy;
            narrow.cx = wide->cx;
            narrow.y = wide->y;
            narrow.x = wide->x;
            narrow.style = wide->style;
            narrow.dwExStyle = wide->dwExStyle;
            if (t_creatingParams != nullptr) {
                narrow.lpszName = t_creatingParams->lpszName;
                narrow.lpszClass = t_creatingParams->lpszClass;
            }
            return Deliver(pWnd, message, wParam, reinterpret_cast<LPARAM>(&narrow));
        }
        default:
            return Deliver(pWnd, message, wParam, lParam);
        }
    }

} // namespace

CWnd* FromHandle(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    const auto it = Attachments().find(hWnd);
    return it != Attachments().end() ? it->second.wnd : nullptr;
}

WNDPROC SuperProc(HWND hWnd)
{
    const auto it = Attachments().find(hWnd);
    return it != Attachments().end() ? it->second.super : DefWindowProcW;
}

const NativeMessage* CurrentMessage() { return t_messages.empty() ? nullptr : &t_messages.back(); }

CreatingWindow::CreatingWindow(CWnd* pWnd, const CREATESTRUCT* narrow)
    : m_pWnd { pWnd }
    , m_outerWnd { t_creating }
    , m_outerCreate { t_creatingParams }
{
    t_creating = pWnd;
    t_creatingParams = narrow;
    m_hook = SetWindowsHookExW(WH_CBT, &CbtProc, nullptr, GetCurrentThreadId());
}

CreatingWindow::~CreatingWindow()
{
    if (m_hook != nullptr)
        UnhookWindowsHookEx(m_hook);
    t_creating = m_outerWnd;
    t_creatingParams = m_outerCreate;
}

bool CreatingWindow::Attached() const { return t_creating != m_pWnd; }

void Detach(CWnd* pWnd)
{
    if (pWnd != nullptr && pWnd->m_hWnd != nullptr)
        DetachPeer(*pWnd);
}

void Unbind(HWND hWnd)
{
    const auto it = Attachments().find(hWnd);
    if (it == Attachments().end())
        return;
    if (it->second.super != DefWindowProcW)
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.super));
    Attachments().erase(it);
}

LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = FromHandle(hWnd);
    if (pWnd == nullptr)
        return CallWindowProcW(SuperProc(hWnd), hWnd, message, wParam, lParam);

    // Nothing of the object is touched after the handler unless the window is
    // still attached to it: a handler may destroy the window and delete its object.
    t_messages.push_back(NativeMessage { hWnd, message, wParam, lParam });
    BeforeFrameMessage(pWnd, message, wParam, lParam);
    const LRESULT result = DeliverTranslated(pWnd, message, wParam, lParam);
    t_messages.pop_back();

    // Default processing of WM_NCDESTROY lets the object go (its peer's);
    // a handler that kept it from there still leaves no bond to a dead window.
    if (message == WM_NCDESTROY && FromHandle(hWnd) == pWnd)
        Detach(pWnd);
    return result;
}

} // namespace afx::win32
