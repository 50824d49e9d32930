// The backend's windows on the real window manager: creation through the
// message map, the mouse as the system delivers it, timers and paints.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Afxwin.h"
#include "tests/framework/win32/Pump.h"
#include "view/ChildView.h"

namespace {

// A top-level window that records what reaches its message map and its
// WindowProc, and counts paints and erases.
class RecordingWnd : public CWnd {
public:
    std::vector<UINT> mouse;
    bool createSawHandle { false };
    bool sawNcCreate { false };
    std::string createName;
    bool captured { false };
    int erases { 0 };
    int paints { 0 };
    int destroys { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCCREATE)
            sawNcCreate = true;
        if (message == WM_ERASEBKGND)
            ++erases;
        return CWnd::WindowProc(message, wParam, lParam);
    }

    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        createSawHandle = m_hWnd != nullptr;
        createName = cs->lpszName != nullptr ? cs->lpszName : "";
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnPaint()
    {
        ++paints;
        CPaintDC dc { this };
    }
    afx_msg void OnDestroy()
    {
        ++destroys;
        CWnd::OnDestroy();
    }
    afx_msg void OnLButtonDown(UINT flags, CPoint point)
    {
        mouse.push_back(WM_LBUTTONDOWN);
        CWnd::OnLButtonDown(flags, point);
        captured = GetCapture() != nullptr;
    }
    afx_msg void OnLButtonUp(UINT flags, CPoint point)
    {
        mouse.push_back(WM_LBUTTONUP);
        CWnd::OnLButtonUp(flags, point);
    }
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point)
    {
        mouse.push_back(WM_LBUTTONDBLCLK);
        CWnd::OnLButtonDblClk(flags, point);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP();

// The view, with the erases and paints that reach it counted.
class CountingView : public CChildView {
public:
    int erases { 0 };
    int paints { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND)
            ++erases;
        if (message == WM_PAINT)
            ++paints;
        return CChildView::WindowProc(message, wParam, lParam);
    }
};

LPCTSTR DoubleClickClass()
{
    return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
}

bool CreateTopLevel(CWnd& wnd, int width = 400, int height = 300)
{
    if (!wnd.CreateEx(0, DoubleClickClass(), "テスト窓", WS_POPUP | WS_VISIBLE,
            CRect { 20, 20, 20 + width, 20 + height }, nullptr, 0))
        return false;
    SetForegroundWindow(wnd.m_hWnd);
    wnd.UpdateWindow();
    PumpFor(100);
    return true;
}

COLORREF ScreenPixel(POINT screen)
{
    HDC hdc = ::GetDC(nullptr);
    const COLORREF colour = ::GetPixel(hdc, screen.x, screen.y);
    ::ReleaseDC(nullptr, hdc);
    return colour;
}

} // namespace

TEST(Win32Window, CreationReachesTheMessageMapWithTheHandleAttached)
{
    RecordingWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    EXPECT_TRUE(wnd.sawNcCreate);
    EXPECT_TRUE(wnd.createSawHandle);
    EXPECT_EQ(wnd.createName, "テスト窓");
    // The title went to the system through the wide API, whatever the code page.
    wchar_t title[32] {};
    GetWindowTextW(wnd.m_hWnd, title, 32);
    EXPECT_STREQ(title, L"テスト窓");
    EXPECT_GE(wnd.paints, 1);

    const HWND hWnd = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.destroys, 1);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST(Win32Window, ClassesAreRegisteredOnceUnderTheNamesReturned)
{
    LPCTSTR first = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    LPCTSTR again = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    LPCTSTR other = AfxRegisterWndClass(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string { first }, std::string { again });
    EXPECT_NE(std::string { first }, std::string { other });
    WNDCLASSEXA info {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleW(nullptr), first, &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
    EXPECT_EQ(info.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
}

TEST(Win32Window, ADoubleClickArrivesAsPressReleaseDoubleClickReleaseWithoutCapture)
{
    RecordingWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    MouseAt(
        CentreOf(wnd.m_hWnd), { MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP });
    PumpUntil([&] { return wnd.mouse.size() >= 4; });
    PumpFor(100);
    const std::vector<UINT> expected { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP };
    EXPECT_EQ(wnd.mouse, expected);
    // Default processing of the press does not capture the pointer.
    EXPECT_FALSE(wnd.captured);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(Win32Window, TheViewsTimerRepaintsWithoutErasingAndTheFirstPaintCopiesNothing)
{
    RecordingWnd parent;
    ASSERT_TRUE(CreateTopLevel(parent, 600, 400));
    CountingView view;
    ASSERT_TRUE(
        view.Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect { 0, 0, 500, 300 }, &parent, AFX_IDW_PANE_FIRST));
    // The view's sunken edge replaces the border its creator asked for.
    EXPECT_FALSE(view.GetStyle() & WS_BORDER);
    EXPECT_TRUE(view.GetExStyle() & WS_EX_CLIENTEDGE);
    view.UpdateWindow();
    PumpFor(50);
    const int erasesAfterFirstPaint = view.erases;
    EXPECT_GE(erasesAfterFirstPaint, 1);

    // Before any edit the client area keeps the background erase: the window colour.
    POINT inside { 20, 20 };
    view.ClientToScreen(&inside);
    PumpUntil([&] { return ScreenPixel(inside) == GetSysColor(COLOR_WINDOW); }, 3000);
    EXPECT_EQ(ScreenPixel(inside), GetSysColor(COLOR_WINDOW));

    const int paintsBefore = view.paints;
    // A busy machine may delay ticks (they never queue up), so the wait is
    // generous for the three it asks for.
    PumpUntil([&] { return view.paints - paintsBefore >= 3; }, 5000);
    EXPECT_GE(view.paints - paintsBefore, 3) << "a 100 ms timer repaints the view";
    EXPECT_EQ(view.erases, erasesAfterFirstPaint) << "the timer's invalidation erases nothing";

    // After an edit the next tick shows the canvas, its black frame at (0, 0).
    view.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(100, 100));
    POINT corner { 0, 0 };
    view.ClientToScreen(&corner);
    PumpUntil([&] { return ScreenPixel(corner) == RGB(0, 0, 0); }, 5000);
    EXPECT_EQ(ScreenPixel(corner), RGB(0, 0, 0));
}

TEST(Win32Window, DefaultProcessingCallsTheWindowsOriginalProcedure)
{
    // WM_CLOSE without a handler goes to the system's default, which destroys.
    RecordingWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    const HWND hWnd = wnd.m_hWnd;
    wnd.SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(wnd.destroys, 1);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST(Win32Gdi, ObjectsDeletedWhileSelectedKeepDrawingAndGoWhenTheyAreFree)
{
    RecordingWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    CDC* windowDC = wnd.GetDC();
    ASSERT_NE(windowDC, nullptr);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(windowDC));
    HGDIOBJ bitmapHandle = nullptr;
    HGDIOBJ penHandle = nullptr;
    {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(windowDC, 20, 20));
        bitmapHandle = bitmap.m_hObject;
        // The context's first bitmap is the system's; its wrapper stands in for it.
        CBitmap* first = mem.SelectObject(&bitmap);
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first->m_hObject, bitmapHandle);
        mem.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
        {
            CPen red { PS_SOLID, 1, RGB(255, 0, 0) };
            penHandle = red.m_hObject;
            CPen* stock = mem.SelectObject(&red);
            ASSERT_NE(stock, nullptr);
            EXPECT_EQ(stock->m_hObject, GetStockObject(BLACK_PEN));
        }
        EXPECT_NE(GetObjectType(penHandle), 0u) << "a selected pen outlives its wrapper";
        mem.MoveTo(0, 5);
        mem.LineTo(10, 5);
        EXPECT_EQ(mem.GetPixel(3, 5), RGB(255, 0, 0));
        EXPECT_EQ(mem.GetPixel(10, 5), RGB(255, 255, 255)) << "the line's end point is not drawn";
        mem.SelectStockObject(BLACK_PEN);
        EXPECT_EQ(GetObjectType(penHandle), 0u) << "selected out, the pen is deleted";
    }
    wnd.ReleaseDC(windowDC);
    EXPECT_NE(GetObjectType(bitmapHandle), 0u) << "the canvas bitmap stays while its context holds it";
    EXPECT_TRUE(mem.DeleteDC());
    EXPECT_EQ(GetObjectType(bitmapHandle), 0u) << "deleting the context frees the bitmap it held";
}
