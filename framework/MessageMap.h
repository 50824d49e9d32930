#pragma once

// Message maps: each class that handles messages owns one static table of
// entries, listed between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP, and points to its
// base class's table. Dispatch walks from the most derived table to the root.
//
// An entry binds a message (or a command id and notification code) to a small
// function generated for the handler's exact signature; it unpacks the message's
// parameters and calls the handler on the object. A handler whose signature does
// not match the message does not compile.

#include "framework/AfxTypes.h"
#include "framework/Menu.h"
#include "framework/Point.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;

// What a handler needs of the message being dispatched.
struct AfxCall {
    UINT message { 0 };
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
    UINT nID { 0 };
    void* pExtra { nullptr };
};

using AFX_PMSG = LRESULT (*)(CCmdTarget& target, const AfxCall& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode; // notification code of a command entry, 0 otherwise
    UINT nID; // first command id of a command entry
    UINT nLastID; // last command id of a command entry
    AFX_PMSG pfn; // null in the entry that ends a table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled in instead of calling a command handler when the caller only asks
// whether one exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget { nullptr };
    AFX_PMSG pmf { nullptr };
};

#define afx_msg

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                                                   \
        using TheBaseClass = baseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

// END_MESSAGE_MAP() takes a semicolon, as IMPLEMENT_DYNAMIC does, so that the map
// reads as one declaration to tools that do not expand macros.
#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, nullptr                                                                                            \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &messageEntries[0] };                     \
    return &messageMap;                                                                                                \
    }                                                                                                                  \
    static_assert(true, "the map's closing semicolon follows")

namespace afx {

// Yields the member pointer unchanged if, and only if, it has exactly the
// signature R(A...), so that a map entry cannot bind a handler of another shape.
template <class R, class... A, class C> constexpr auto Exact(R (C::*handler)(A...)) { return handler; }

inline CPoint PointOf(LPARAM lParam) { return { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }; }

template <class T, auto H> LRESULT Call_v(CCmdTarget& target, const AfxCall&)
{
    (static_cast<T&>(target).*H)();
    return 0;
}

template <class T, auto H> LRESULT Call_i_create(CCmdTarget& target, const AfxCall& call)
{
    return (static_cast<T&>(target).*H)(reinterpret_cast<LPCREATESTRUCT>(call.lParam));
}

template <class T, auto H> LRESULT Call_v_u_point(CCmdTarget& target, const AfxCall& call)
{
    (static_cast<T&>(target).*H)(static_cast<UINT>(call.wParam), PointOf(call.lParam));
    return 0;
}

template <class T, auto H> LRESULT Call_v_timer(CCmdTarget& target, const AfxCall& call)
{
    (static_cast<T&>(target).*H)(static_cast<UINT_PTR>(call.wParam));
    return 0;
}

template <class T, auto H> LRESULT Call_v_wnd(CCmdTarget& target, const AfxCall& call)
{
    (static_cast<T&>(target).*H)(reinterpret_cast<CWnd*>(call.wParam));
    return 0;
}

template <class T, auto H> LRESULT Call_v_size(CCmdTarget& target, const AfxCall& call)
{
    const auto packed = static_cast<std::uintptr_t>(call.lParam);
    (static_cast<T&>(target).*H)(static_cast<UINT>(call.wParam), LOWORD(packed), HIWORD(packed));
    return 0;
}

template <class T, auto H> LRESULT Call_b_dc(CCmdTarget& target, const AfxCall& call)
{
    return (static_cast<T&>(target).*H)(reinterpret_cast<CDC*>(call.wParam));
}

template <class T, auto H> LRESULT Call_l_w_l(CCmdTarget& target, const AfxCall& call)
{
    return (static_cast<T&>(target).*H)(call.wParam, call.lParam);
}

// Menus, activation and the window menu. A pop-up's handle reaches the
// handler as a CMenu for the handler's duration; a window's handle has already
// become its CWnd* (or null) on the way in.
template <class T, auto H> LRESULT Call_v_menu_u_b(CCmdTarget& target, const AfxCall& call)
{
    CMenu menu { reinterpret_cast<HMENU>(call.wParam) };
    (static_cast<T&>(target).*H)(
        &menu, LOWORD(static_cast<std::uintptr_t>(call.lParam)), HIWORD(static_cast<std::uintptr_t>(call.lParam)));
    return 0;
}

template <class T, auto H> LRESULT Call_v_menu_u(CCmdTarget& target, const AfxCall& call)
{
    CMenu menu { reinterpret_cast<HMENU>(call.wParam) };
    (static_cast<T&>(target).*H)(&menu, static_cast<UINT>(call.lParam));
    return 0;
}

template <class T, auto H> LRESULT Call_v_u_u_hmenu(CCmdTarget& target, const AfxCall& call)
{
    const auto packed = static_cast<std::uintptr_t>(call.wParam);
    (static_cast<T&>(target).*H)(LOWORD(packed), HIWORD(packed), reinterpret_cast<HMENU>(call.lParam));
    return 0;
}

template <class T, auto H> LRESULT Call_v_u_wnd(CCmdTarget& target, const AfxCall& call)
{
    (static_cast<T&>(target).*H)(static_cast<UINT>(call.wParam), reinterpret_cast<CWnd*>(call.lParam));
    return 0;
}

template <class T, auto H> LRESULT Call_v_u_wnd_b(CCmdTarget& target, const AfxCall& call)
{
    const auto packed = static_cast<std::uintptr_t>(call.wParam);
    (static_cast<T&>(target).*H)(LOWORD(packed), reinterpret_cast<CWnd*>(call.lParam), HIWORD(packed));
    return 0;
}

template <class T, auto H> LRESULT Call_b_b(CCmdTarget& target, const AfxCall& call)
{
    return (static_cast<T&>(target).*H)(static_cast<BOOL>(call.wParam));
}

template <class T, auto H> LRESULT Call_v_b_u(CCmdTarget& target, const AfxCall& call)
{
    (static_cast<T&>(target).*H)(static_cast<BOOL>(call.wParam), static_cast<UINT>(call.lParam));
    return 0;
}

template <class T, auto H> LRESULT Call_v_u_l(CCmdTarget& target, const AfxCall& call)
{
    (static_cast<T&>(target).*H)(static_cast<UINT>(call.wParam), call.lParam);
    return 0;
}

template <class T, auto H> LRESULT Call_cmd(CCmdTarget& target, const AfxCall&)
{
    (static_cast<T&>(target).*H)();
    return TRUE;
}

template <class T, auto H> LRESULT Call_cmd_ex(CCmdTarget& target, const AfxCall& call)
{
    return (static_cast<T&>(target).*H)(call.nID);
}

template <class T, auto H> LRESULT Call_cmd_ui(CCmdTarget& target, const AfxCall& call)
{
    (static_cast<T&>(target).*H)(static_cast<CCmdUI*>(call.pExtra));
    return TRUE;
}

} // namespace afx

#define AFX_MSG_ENTRY(msg, thunk, fn, ...)                                                                             \
    { msg, 0, 0, 0, &afx::thunk<ThisClass, afx::Exact<__VA_ARGS__>(&ThisClass::fn)> },

#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, Call_i_create, OnCreate, int, LPCREATESTRUCT)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, Call_v, OnDestroy, void)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, Call_v, OnPaint, void)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, Call_v, OnClose, void)
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, Call_v_timer, OnTimer, void, UINT_PTR)
#define ON_WM_SIZE() AFX_MSG_ENTRY(WM_SIZE, Call_v_size, OnSize, void, UINT, int, int)
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, Call_v_wnd, OnSetFocus, void, CWnd*)
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, Call_v_wnd, OnKillFocus, void, CWnd*)
#define ON_WM_ERASEBKGND() AFX_MSG_ENTRY(WM_ERASEBKGND, Call_b_dc, OnEraseBkgnd, BOOL, CDC*)
#define ON_WM_MOUSEMOVE() AFX_MSG_ENTRY(WM_MOUSEMOVE, Call_v_u_point, OnMouseMove, void, UINT, CPoint)
#define ON_WM_LBUTTONDOWN() AFX_MSG_ENTRY(WM_LBUTTONDOWN, Call_v_u_point, OnLButtonDown, void, UINT, CPoint)
#define ON_WM_LBUTTONUP() AFX_MSG_ENTRY(WM_LBUTTONUP, Call_v_u_point, OnLButtonUp, void, UINT, CPoint)
#define ON_WM_LBUTTONDBLCLK() AFX_MSG_ENTRY(WM_LBUTTONDBLCLK, Call_v_u_point, OnLButtonDblClk, void, UINT, CPoint)
#define ON_WM_RBUTTONDOWN() AFX_MSG_ENTRY(WM_RBUTTONDOWN, Call_v_u_point, OnRButtonDown, void, UINT, CPoint)
#define ON_WM_RBUTTONUP() AFX_MSG_ENTRY(WM_RBUTTONUP, Call_v_u_point, OnRButtonUp, void, UINT, CPoint)
#define ON_WM_RBUTTONDBLCLK() AFX_MSG_ENTRY(WM_RBUTTONDBLCLK, Call_v_u_point, OnRButtonDblClk, void, UINT, CPoint)
#define ON_WM_SHOWWINDOW() AFX_MSG_ENTRY(WM_SHOWWINDOW, Call_v_b_u, OnShowWindow, void, BOOL, UINT)
#define ON_WM_ACTIVATE() AFX_MSG_ENTRY(WM_ACTIVATE, Call_v_u_wnd_b, OnActivate, void, UINT, CWnd*, BOOL)
#define ON_WM_NCACTIVATE() AFX_MSG_ENTRY(WM_NCACTIVATE, Call_b_b, OnNcActivate, BOOL, BOOL)
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, Call_v_u_l, OnSysCommand, void, UINT, LPARAM)
#define ON_WM_INITMENUPOPUP()                                                                                          \
    AFX_MSG_ENTRY(WM_INITMENUPOPUP, Call_v_menu_u_b, OnInitMenuPopup, void, CMenu*, UINT, BOOL)
#define ON_WM_UNINITMENUPOPUP() AFX_MSG_ENTRY(WM_UNINITMENUPOPUP, Call_v_menu_u, OnUnInitMenuPopup, void, CMenu*, UINT)
#define ON_WM_MENUSELECT() AFX_MSG_ENTRY(WM_MENUSELECT, Call_v_u_u_hmenu, OnMenuSelect, void, UINT, UINT, HMENU)
#define ON_WM_ENTERIDLE() AFX_MSG_ENTRY(WM_ENTERIDLE, Call_v_u_wnd, OnEnterIdle, void, UINT, CWnd*)

// Any message, with the raw parameters: LRESULT OnMessage(WPARAM, LPARAM).
#define ON_MESSAGE(msg, memberFxn)                                                                                     \
    { msg, 0, 0, 0, &afx::Call_l_w_l<ThisClass, afx::Exact<LRESULT, WPARAM, LPARAM>(&ThisClass::memberFxn)> },

// Commands: void OnCommand(), BOOL OnCommandEx(UINT id) (FALSE lets routing go
// on), void OnUpdate(CCmdUI*).
#define ON_COMMAND(id, memberFxn)                                                                                      \
    { WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id),                                            \
        &afx::Call_cmd<ThisClass, afx::Exact<void>(&ThisClass::memberFxn)> },
#define ON_COMMAND_EX(id, memberFxn)                                                                                   \
    { WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id),                                            \
        &afx::Call_cmd_ex<ThisClass, afx::Exact<BOOL, UINT>(&ThisClass::memberFxn)> },
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                            \
    { WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id),               \
        &afx::Call_cmd_ui<ThisClass, afx::Exact<void, CCmdUI*>(&ThisClass::memberFxn)> },
