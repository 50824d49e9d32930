#include "framework/win32/WndProc.h"

#include <unordered_map>

#include "framework/Dc.h"
#include "framework/core/backend/Drawing.h"
#include "framework/core/backend/Message.h"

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

    // The one record of a native message: a device context or a window handle
    // becomes the framework's object for the handler's duration, and the
    // system's own values stay in the record for default processing.
    LRESULT DeliverTranslated(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        Message record { pWnd, message, wParam, lParam, hWnd, wParam, lParam, nullptr };
        switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            record.wParam = reinterpret_cast<WPARAM>(FromHandle(reinterpret_cast<HWND>(wParam)));
            return Deliver(record);
        case WM_ACTIVATE:
        case WM_ENTERIDLE:
            record.lParam = reinterpret_cast<LPARAM>(FromHandle(reinterpret_cast<HWND>(lParam)));
            return Deliver(record);
        case WM_ERASEBKGND: {
            // The system's context: the handler draws into it, the system frees it.
            CDC dc;
            afx::AttachDcPeer(dc, afx::backend::MakeBorrowedDcPeer(reinterpret_cast<HDC>(wParam)));
            record.wParam = reinterpret_cast<WPARAM>(&dc);
            return Deliver(record);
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
            record.lParam = reinterpret_cast<LPARAM>(&narrow);
            return Deliver(record);
        }
        default:
            return Deliver(record);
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
    const LRESULT result = DeliverTranslated(pWnd, hWnd, message, wParam, lParam);

    // Default processing of WM_NCDESTROY lets the object go (its peer's);
    // a handler that kept it from there still leaves no bond to a dead window.
    if (message == WM_NCDESTROY && FromHandle(hWnd) == pWnd)
        Detach(pWnd);
    return result;
}

} // namespace afx::win32
