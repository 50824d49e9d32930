#pragma once

// The system's plain types, handles, geometry records and small helpers, for
// the build that has no Windows headers. Handles are opaque pointers that only
// the backend looks inside.

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
using LPVOID = void*;
// Narrow strings throughout; the program's texts are UTF-8.
using LPCTSTR = const char*;
using LPCSTR = const char*;
using LPTSTR = char*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

namespace afx {
struct Cursor;
struct Icon;
struct Menu;
struct Instance;
} // namespace afx

// A window handle names a window and nothing more: what carries the window is
// the backend's own business (it completes the type).
struct HWND__;
using HWND = HWND__*;
// Drawing objects and device contexts likewise: the backend completes the types.
struct HGDIOBJ__;
struct HDC__;
using HGDIOBJ = HGDIOBJ__*;
using HDC = HDC__*;
using HCURSOR = const afx::Cursor*;
// Either a real brush or, as the window-class convention has it, a system colour
// index plus one.
using HBRUSH = HGDIOBJ;
using HPEN = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HFONT = HGDIOBJ;
using HICON = const afx::Icon*;
using HMENU = afx::Menu*;
using HINSTANCE = afx::Instance*;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int lo, int hi)
{
    return static_cast<LPARAM>(
        (static_cast<DWORD>(static_cast<WORD>(lo))) | (static_cast<DWORD>(static_cast<WORD>(hi)) << 16));
}
constexpr int GET_X_LPARAM(LPARAM v) { return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(v))); }
constexpr int GET_Y_LPARAM(LPARAM v) { return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(v))); }

struct POINT {
    LONG x { 0 };
    LONG y { 0 };
};
using LPPOINT = POINT*;

struct SIZE {
    LONG cx { 0 };
    LONG cy { 0 };
};

struct RECT {
    LONG left { 0 };
    LONG top { 0 };
    LONG right { 0 };
    LONG bottom { 0 };
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// The parameters of a window's creation, handed to PreCreateWindow to adjust and
// to the WM_CREATE handler to read. For a child window hMenu carries its id.
struct CREATESTRUCT {
    LPVOID lpCreateParams { nullptr };
    HINSTANCE hInstance { nullptr };
    HMENU hMenu { nullptr };
    HWND hwndParent { nullptr };
    int cy { 0 };
    int cx { 0 };
    int y { 0 };
    int x { 0 };
    LONG style { 0 };
    LPCTSTR lpszName { nullptr };
    LPCTSTR lpszClass { nullptr };
    DWORD dwExStyle { 0 };
};
using LPCREATESTRUCT = CREATESTRUCT*;

// What BeginPaint hands out for one paint of a window: the context that draws
// into it and the part to paint.
struct PAINTSTRUCT {
    HDC hdc { nullptr };
    BOOL fErase { FALSE };
    RECT rcPaint;
    BOOL fRestore { FALSE };
    BOOL fIncUpdate { FALSE };
    BYTE rgbReserved[32] {};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;
