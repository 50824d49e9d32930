// What the program does on the Windows backend alone: the accelerator table
// as the system's, the prompts of WM_MENUSELECT (the window menu's items
// among them), the registry and the process's id, OLE's end, a frame of a
// resource without a menu. The behaviour both backends share is in tests/shell.

#include <gtest/gtest.h>

#include <shobjidl.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <vector>

#include "app/AboutDlg.h"
#include "app/TesseloApp.h"
#include "framework/Afxext.h"
#include "framework/Ole.h"
#include "framework/TestHooks.h"
#include "framework/win32/FrameMessages.h"
#include "framework/win32/Registry.h"
#include "res/resource.h"
#include "tests/shell/win32/ProgramFixture.h"
#include "tests/framework/win32/Pump.h"

namespace {

class AppTest : public ProgramTest {
protected:
    CWnd* View() const { return frame->GetDlgItem(AFX_IDW_PANE_FIRST); }
};

// A frame whose object going can be seen.
class ProbeFrame : public CFrameWnd {
public:
    explicit ProbeFrame(bool* gone)
        : m_gone { gone }
    {
    }
    ~ProbeFrame() override { *m_gone = true; }

private:
    bool* m_gone;
};

int CountFrameWindows()
{
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            wchar_t title[16] {};
            GetWindowTextW(hWnd, title, 16);
            if (lstrcmpW(title, L"Tesselo") == 0)
                ++*reinterpret_cast<int*>(lParam);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace

TEST_F(AppTest, AcceleratorsOfTheFrameBecomeCommandsOnlyForTheirKeys)
{
    ASSERT_NE(afx::win32::FrameAccelerators(hFrame), nullptr);
    EXPECT_EQ(CopyAcceleratorTableW(afx::win32::FrameAccelerators(hFrame), nullptr, 0), 10);
    // F6 is ID_NEXT_PANE's key: it becomes a command nothing answers.
    MSG f6 { View()->m_hWnd, WM_KEYDOWN, VK_F6, 0, 0, {} };
    EXPECT_TRUE(afx::win32::TranslateFrameAccelerator(hFrame, f6));
    MSG q { View()->m_hWnd, WM_KEYDOWN, 'Q', 0, 0, {} };
    EXPECT_FALSE(afx::win32::TranslateFrameAccelerator(hFrame, q));
    // Nothing of the frame changed.
    EXPECT_TRUE(IsWindow(hFrame));
    EXPECT_TRUE(frame->GetControlBar(AFX_IDW_TOOLBAR)->IsVisible());
}

TEST_F(AppTest, TheHighlightedMenuItemsPromptIsInTheMessagePane)
{
    auto* statusBar = dynamic_cast<CStatusBar*>(frame->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_NE(statusBar, nullptr);
    HMENU menu = GetMenu(hFrame);
    struct Case {
        WPARAM wParam;
        LPARAM lParam;
        const char* prompt;
    } cases[] = {
        { MAKEWPARAM(ID_APP_ABOUT, MF_STRING), reinterpret_cast<LPARAM>(GetSubMenu(menu, 3)),
            "プログラム情報、バージョン、著作権を表示します。" },
        { MAKEWPARAM(ID_VIEW_TOOLBAR, MF_STRING | MF_CHECKED), reinterpret_cast<LPARAM>(GetSubMenu(menu, 2)),
            "ツール バーの 表示/非表示" },
        { MAKEWPARAM(SC_CLOSE, MF_STRING | MF_SYSMENU), reinterpret_cast<LPARAM>(GetSystemMenu(hFrame, FALSE)),
            "作業中のウィンドウを閉じ、変更したドキュメントの保存を指示" },
        { MAKEWPARAM(0, 0xFFFF), 0, "準備完了" },
    };
    for (const Case& c : cases) {
        SendMessageW(hFrame, WM_MENUSELECT, c.wParam, c.lParam);
        EXPECT_EQ(statusBar->GetPaneText(0), c.prompt);
    }
}

TEST_F(AppTest, StartUpSetsTheAppIdAndOleAndWritesNoRegistryKey)
{
    EXPECT_TRUE(afx::OleInitialized());
    EXPECT_EQ(afx::win32::RegistryPath(),
        L"Software\\アプリケーション ウィザードで生成されたローカル アプリケーション\\Tesselo");
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, afx::win32::RegistryPath().c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    PWSTR id = nullptr;
    if (FAILED(GetCurrentProcessExplicitAppUserModelID(&id)))
        GTEST_SKIP() << "this system does not report the process's application id";
    EXPECT_STREQ(id, L"Tesselo.AppID.NoVersion");
    CoTaskMemFree(id);
}

// A frame of a resource id that has no menu is not made on this backend; the
// other failures of creation are in tests/shell.
TEST(FrameFailure, AMissingMenuLeavesNoFrameAndNoObject)
{
    const int before = CountFrameWindows();
    bool gone = false;
    auto* probe = new ProbeFrame { &gone };
    EXPECT_FALSE(probe->LoadFrame(129));
    EXPECT_TRUE(gone) << "the frame object deletes itself";
    EXPECT_EQ(CountFrameWindows(), before);
}

TEST(StartUp, ExitInstanceReleasesOle)
{
    AfxWinInit();
    AfxTestHookFailOleInit(false);
    ASSERT_TRUE(theApp.InitInstance());
    theApp.m_pMainWnd->DestroyWindow();
    theApp.ExitInstance();
    EXPECT_FALSE(afx::OleInitialized());
    // COM is no longer initialised on this thread: a fresh initialisation is the first.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    CoUninitialize();
}
