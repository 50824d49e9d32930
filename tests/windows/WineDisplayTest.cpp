// A GUI program started through tools/wine/run-gui runs on the X display the
// wrapper made for it, with windows that really draw. TESSELO_EXPECTED_SCREEN
// ("WxH") names the screen the wrapper was told to make.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

TEST(Display, ScreenIsTheWrappersOwn)
{
    const char* expected = std::getenv("TESSELO_EXPECTED_SCREEN");
    ASSERT_NE(expected, nullptr) << "run through tools/wine/run-gui with TESSELO_EXPECTED_SCREEN set";
    int width = 0;
    int height = 0;
    ASSERT_EQ(std::sscanf(expected, "%dx%d", &width, &height), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), height);
}

TEST(Display, WindowPaintsOnScreen)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP | WS_VISIBLE, 40, 30, 120, 80, nullptr, nullptr,
        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    RECT rect {};
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 30);
    EXPECT_EQ(rect.right - rect.left, 120);

    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT client { 0, 0, 120, 80 };
    FillRect(dc, &client, red);
    GdiFlush();
    EXPECT_EQ(GetPixel(dc, 60, 40), RGB(255, 0, 0));
    ReleaseDC(window, dc);
    DeleteObject(red);
    DestroyWindow(window);
}

} // namespace
