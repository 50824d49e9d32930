#pragma once

// What a backend provides for windows. Each created CWnd holds one peer, the
// native window seen from the core; the core calls it for everything that
// touches the window system and keeps the rest (the creation order, the end of
// the bond when the window is gone, PostNcDestroy, the dialog's result) to itself.
// Messages come back only through afx::Deliver.

#include <cstddef>
#include <functional>
#include <memory>

#include "framework/Wnd.h"

class CDialog;

namespace afx {

// One created window. A peer may be deleted by any message it causes (a
// default processing that destroys the window, say): after such a call it
// touches nothing of itself.
class WindowPeer {
public:
    WindowPeer() = default;
    virtual ~WindowPeer() = default;
    WindowPeer(const WindowPeer&) = delete;
    WindowPeer& operator=(const WindowPeer&) = delete;

    // The handle that CWnd::m_hWnd shows for this window.
    virtual HWND Handle() const = 0;
    // Shows, hides or restores the window as nCmdShow says; true if it was visible before.
    virtual bool Show(int nCmdShow) = 0;
    // Paints at once what is waiting to be painted, if the window shows.
    virtual void Update() = 0;
    // Whether the window and all its parents are shown.
    virtual bool IsVisible() const = 0;
    // Places the outer rectangle: a child's in its parent's client coordinates, any other's on the screen.
    virtual void Move(int x, int y, int cx, int cy, bool repaint) = 0;
    // The client area, at (0, 0): inside the border, the edges and the caption.
    virtual RECT ClientRect() const = 0;
    // The outer rectangle, on the screen.
    virtual RECT WindowRect() const = 0;
    // A point of the client area on the screen, and back.
    virtual POINT ClientToScreen(POINT point) const = 0;
    virtual POINT ScreenToClient(POINT point) const = 0;
    // The style bits; WS_VISIBLE is the window's own flag, whatever its parents show.
    virtual DWORD Style() const = 0;
    virtual DWORD ExStyle() const = 0;
    // A child's id (its creation's menu handle), 0 for a window without a parent.
    virtual int Id() const = 0;
    // The object of the parent window, or null (none, or a window the framework did not make).
    virtual CWnd* Parent() const = 0;
    // The object of the direct child with this id, or null.
    virtual CWnd* Child(int id) const = 0;
    // The caption, UTF-8.
    virtual void SetText(LPCTSTR text) = 0;
    // Gives the window the keyboard focus (WM_KILLFOCUS and WM_SETFOCUS follow through afx::Deliver).
    virtual void TakeFocus() = 0;
    // Marks the client area for painting, erased first (WM_ERASEBKGND) when erase is true.
    virtual void Invalidate(bool erase) = 0;
    // Starts timer id anew with this period in ms: WM_TIMER through afx::Deliver, at most one waiting; 0 on failure.
    virtual UINT_PTR StartTimer(UINT_PTR id, UINT elapse) = 0;
    // Stops timer id; false if it did not run.
    virtual bool StopTimer(UINT_PTR id) = 0;
    // The window system's default processing of a message the window's map left alone. WM_CLOSE
    // destroys the window (through CWnd::DestroyWindow or natively); WM_ERASEBKGND fills the client
    // area with the class's background and answers 1, or answers 0 for a class without one.
    virtual LRESULT DefaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// The native side of a modal dialog, one per CDialog; the core keeps its owner and its result.
class DialogPeer {
public:
    DialogPeer() = default;
    virtual ~DialogPeer() = default;
    DialogPeer(const DialogPeer&) = delete;
    DialogPeer& operator=(const DialogPeer&) = delete;

    // Builds the dialog's window from its template (CDialog::GetTemplateID), owned by owner (null:
    // none) and bound to the dialog; calls OnInitDialog, runs the modal loop until EndModal and
    // destroys the window again before it returns. False when the template is missing.
    virtual bool RunModal(CWnd* owner) = 0;
    // Ends the loop RunModal runs, or is about to run when OnInitDialog ends the dialog.
    virtual void EndModal(int result) = 0;
};

// The core gives a backend these (framework/core/Wnd.cpp).

// Binds wnd to its new native window before the window system's first message to it; sets m_hWnd.
void AttachPeer(CWnd& wnd, std::unique_ptr<WindowPeer> peer);
// Ends the bond at once, without a message: m_hWnd becomes null and the peer is deleted.
void DetachPeer(CWnd& wnd);
// For a window system that sends no creation messages: WM_CREATE, and after a -1 the window
// destroyed again (CWnd::DestroyWindow); false then, when wnd may already be deleted.
bool SendCreate(CWnd& wnd, CREATESTRUCT& cs);
// For a window system that sends no destruction messages: what Windows does as a window goes.
// The count windows are the window and its descendants, each parent before its children;
// boundTo(i) is the object window i still belongs to (null once it has none). WM_DESTROY goes to
// each in that order; then every bond ends, children first; release lets the native windows go;
// last, PostNcDestroy runs for each object, children first.
void SendDestroy(
    std::size_t count, const std::function<CWnd*(std::size_t)>& boundTo, const std::function<void()>& release);
// The window is gone, after its last message (WM_NCDESTROY's default processing on Windows):
// ends the bond if it still holds and calls PostNcDestroy, which may delete wnd.
void WindowDestroyed(CWnd& wnd);

namespace backend {

    // How a native window's creation went.
    enum class Creation {
        // The window exists, and WM_CREATE has been answered.
        Created,
        // No window was made (an unknown class, a child without a parent): no message reached the object.
        Refused,
        // A window was made and is gone again (WM_CREATE answered -1); PostNcDestroy has run.
        Failed,
    };

    // Makes the native window cs describes (cs.hwndParent its parent, cs.hMenu a child's id) for
    // wnd: attaches it with AttachPeer before any message, then WM_CREATE with cs through
    // afx::Deliver (SendCreate, where the window system sends none), then shows it if WS_VISIBLE.
    Creation CreateNativeWindow(CWnd& wnd, CREATESTRUCT& cs);
    // Destroys wnd's window and its descendants: WM_DESTROY to it and then to its children; then,
    // children first and this window last, WindowDestroyed for each (after WM_NCDESTROY where the
    // window system sends one, through SendDestroy where it sends none). False if it had none.
    bool DestroyNativeWindow(CWnd& wnd);
    // The module whose window classes and resources the program's windows use (null where none).
    HINSTANCE ModuleInstance();
    // The object of the window that has the keyboard focus, or null.
    CWnd* FocusWindow();
    // The native side of a new dialog object.
    std::unique_ptr<DialogPeer> MakeDialogPeer(CDialog& dialog);
    // Registers a window class under this name, which says all it holds; false if the system refuses it.
    bool RegisterWndClass(LPCTSTR name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon);

} // namespace backend

} // namespace afx
