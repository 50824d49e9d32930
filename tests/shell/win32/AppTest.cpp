// The program's own frame, About box and start-up on the real system, driven
// through its real menus, accelerators and dialog manager.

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
    // What the frame makes of a pop-up of its menu bar as the system opens it.
    UINT StateAfterOpening(int popup, UINT id) const
    {
        HMENU sub = GetSubMenu(GetMenu(hFrame), popup);
        SendMessageW(hFrame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(popup, 0));
        return GetMenuState(sub, id, MF_BYCOMMAND);
    }

    CWnd* View() const { return frame->GetDlgItem(AFX_IDW_PANE_FIRST); }
};

// A frame whose object going can be seen.
class ProbeFrame : public CFrameWnd {
public:
    explicit ProbeFrame(bool* gone, bool failCreate = false, bool unknownClass = false)
        : m_gone { gone }
        , m_failCreate { failCreate }
        , m_unknownClass { unknownClass }
    {
    }
    ~ProbeFrame() override { *m_gone = true; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        if (!CFrameWnd::PreCreateWindow(cs))
            return FALSE;
        if (m_unknownClass)
            cs.lpszClass = "Tesselo.NoSuchClass";
        return TRUE;
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (m_failCreate)
            return -1;
        return CFrameWnd::OnCreate(cs);
    }
    DECLARE_MESSAGE_MAP()

private:
    bool* m_gone;
    bool m_failCreate;
    bool m_unknownClass;
};

BEGIN_MESSAGE_MAP(ProbeFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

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

std::wstring TextOf(HWND hWnd)
{
    wchar_t text[256] {};
    GetWindowTextW(hWnd, text, 256);
    return text;
}

} // namespace

TEST_F(AppTest, TheFrameHasItsTitleMenuAndChildrenFromResource128)
{
    EXPECT_EQ(TextOf(hFrame), L"Tesselo");
    HMENU menu = GetMenu(hFrame);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 4);
    wchar_t label[32] {};
    GetMenuStringW(menu, 0, label, 32, MF_BYPOSITION);
    EXPECT_STREQ(label, L"ファイル(&F)");
    EXPECT_NE(frame->GetControlBar(AFX_IDW_TOOLBAR), nullptr);
    EXPECT_NE(frame->GetControlBar(AFX_IDW_STATUS_BAR), nullptr);
    ASSERT_NE(View(), nullptr);
    // The frame has no sunken edge of its own; the view does.
    EXPECT_FALSE(frame->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(View()->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_EQ(CWnd::GetFocus(), View());
}

TEST_F(AppTest, TheViewHasTheFocusAgainWhenTheFrameIsActivatedAgain)
{
    CWnd other;
    ASSERT_TRUE(other.CreateEx(
        0, AfxRegisterWndClass(0), "other", WS_POPUP | WS_VISIBLE, CRect { 600, 500, 700, 600 }, nullptr, 0));
    SetForegroundWindow(other.m_hWnd);
    other.SetFocus();
    PumpUntil([&] { return CWnd::GetFocus() == &other; });
    ASSERT_EQ(CWnd::GetFocus(), &other);
    SetForegroundWindow(hFrame);
    PumpUntil([&] { return CWnd::GetFocus() == View(); });
    EXPECT_EQ(CWnd::GetFocus(), View());
}

TEST_F(AppTest, MenusGreyWhatNothingAnswersAndCheckTheVisibleBars)
{
    struct Case {
        int popup;
        UINT id;
        UINT state;
    } cases[] = {
        { 1, ID_EDIT_UNDO, MF_GRAYED },
        { 1, ID_EDIT_CUT, MF_GRAYED },
        { 1, ID_EDIT_COPY, MF_GRAYED },
        { 1, ID_EDIT_PASTE, MF_GRAYED },
        { 0, ID_APP_EXIT, MF_ENABLED },
        { 2, ID_VIEW_TOOLBAR, MF_CHECKED },
        { 2, ID_VIEW_STATUS_BAR, MF_CHECKED },
        { 3, ID_APP_ABOUT, MF_ENABLED },
    };
    for (const Case& c : cases) {
        const UINT state = StateAfterOpening(c.popup, c.id);
        EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED | MF_CHECKED), c.state) << "command " << c.id;
    }
}

TEST_F(AppTest, TheViewToggleHidesTheBarAndGivesTheViewItsSpace)
{
    CRect client;
    frame->GetClientRect(&client);
    CRect before;
    View()->GetWindowRect(&before);
    frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(frame->GetControlBar(AFX_IDW_STATUS_BAR)->IsVisible());
    EXPECT_EQ(StateAfterOpening(2, ID_VIEW_STATUS_BAR) & MF_CHECKED, 0u);
    CRect after;
    View()->GetWindowRect(&after);
    EXPECT_EQ(after.top, before.top);
    EXPECT_GT(after.Height(), before.Height());
    POINT bottom { 0, after.bottom };
    frame->ScreenToClient(&bottom);
    EXPECT_EQ(bottom.y, client.bottom);

    frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    CRect again;
    View()->GetWindowRect(&again);
    EXPECT_EQ(again, before);
}

TEST_F(AppTest, AResizedFrameGivesTheViewExactlyTheSpaceBetweenTheBars)
{
    const auto inFrame = [this](CWnd* wnd) {
        CRect r;
        wnd->GetWindowRect(&r);
        POINT topLeft { r.left, r.top };
        POINT bottomRight { r.right, r.bottom };
        frame->ScreenToClient(&topLeft);
        frame->ScreenToClient(&bottomRight);
        return CRect { static_cast<int>(topLeft.x), static_cast<int>(topLeft.y), static_cast<int>(bottomRight.x),
            static_cast<int>(bottomRight.y) };
    };
    for (const CSize size : { CSize { 900, 700 }, CSize { 500, 400 }, CSize { 1200, 950 } }) {
        frame->MoveWindow(0, 0, size.cx, size.cy);
        PumpFor(30);
        CRect client;
        frame->GetClientRect(&client);
        const CRect toolBar = inFrame(frame->GetControlBar(AFX_IDW_TOOLBAR));
        const CRect statusBar = inFrame(frame->GetControlBar(AFX_IDW_STATUS_BAR));
        const CRect view = inFrame(View());
        EXPECT_EQ(toolBar.top, 0) << size.cx;
        EXPECT_EQ(statusBar.bottom, client.bottom) << size.cx;
        EXPECT_EQ(view, (CRect { 0, toolBar.bottom, client.right, statusBar.top })) << size.cx;
    }
}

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

TEST_F(AppTest, IdleGreysTheToolbarButtonsThatNothingAnswers)
{
    auto* toolBar = dynamic_cast<CToolBar*>(frame->GetControlBar(AFX_IDW_TOOLBAR));
    ASSERT_NE(toolBar, nullptr);
    theApp.OnIdle(0);
    struct Case {
        UINT id;
        bool enabled;
    } cases[] = { { ID_EDIT_CUT, false }, { ID_EDIT_COPY, false }, { ID_EDIT_PASTE, false }, { ID_APP_ABOUT, true } };
    for (const Case& c : cases) {
        int index = -1;
        for (int i = 0; i < toolBar->GetCount(); ++i) {
            if (toolBar->GetItemID(i) == c.id)
                index = i;
        }
        ASSERT_NE(index, -1) << c.id;
        EXPECT_EQ(toolBar->IsButtonEnabled(index) != FALSE, c.enabled) << c.id;
    }
}

TEST_F(AppTest, TheLoopEndsWithCodeZeroWhenFileExitDestroysTheMainWindow)
{
    PostMessageW(hFrame, WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_EQ(theApp.Run(), 0);
    EXPECT_FALSE(IsWindow(hFrame));
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_FALSE(afx::OleInitialized()) << "Run ends with ExitInstance";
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

TEST_F(AppTest, TheAboutBoxIsModalAndClosesByOkEnterAndEsc)
{
    struct Case {
        const char* how;
        INT_PTR result;
    } cases[] = { { "OK button", IDOK }, { "Enter", IDOK }, { "Esc", IDCANCEL } };
    for (const Case& c : cases) {
        std::wstring caption;
        const std::string how = c.how;
        POINT centre {};
        WhenDialog when { hFrame, [&](HWND dialog) {
                             caption = TextOf(dialog);
                             centre = CentreOf(dialog);
                             if (how == "OK button")
                                 ClickAt(CentreOf(GetDlgItem(dialog, IDOK)));
                             else
                                 PressKey(how == "Enter" ? VK_RETURN : VK_ESCAPE);
                         } };
        CAboutDlg about;
        const INT_PTR result = about.DoModal();
        EXPECT_TRUE(when.Seen()) << c.how;
        EXPECT_TRUE(when.OwnerWasDisabled()) << c.how << ": the frame takes no input while the box is open";
        EXPECT_EQ(result, c.result) << c.how;
        EXPECT_EQ(caption, L"バージョン情報 Tesselo") << c.how;
        // Centred over the frame, not at the frame's client origin.
        const POINT frameCentre = CentreOf(hFrame);
        EXPECT_LE(std::abs(centre.x - frameCentre.x), 1) << c.how;
        EXPECT_LE(std::abs(centre.y - frameCentre.y), 1) << c.how;
        EXPECT_TRUE(IsWindowEnabled(hFrame)) << c.how;
    }
}

TEST_F(AppTest, TheMessageBoxShowsTheStringWithTheApplicationsName)
{
    std::wstring caption;
    std::wstring text;
    HICON icon = nullptr;
    WhenDialog when { hFrame, [&](HWND box) {
                         caption = TextOf(box);
                         // The message text is the box's one static control with text.
                         for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
                              child = GetWindow(child, GW_HWNDNEXT)) {
                             wchar_t name[16] {};
                             GetClassNameW(child, name, 16);
                             if (lstrcmpiW(name, L"Static") != 0)
                                 continue;
                             if (GetWindowTextLengthW(child) > 0)
                                 text = TextOf(child);
                             if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                                 icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                         }
                         PressKey(VK_RETURN);
                     } };
    EXPECT_EQ(AfxMessageBox(IDP_OLE_INIT), IDOK);
    EXPECT_EQ(caption, L"Tesselo");
    EXPECT_EQ(text, L"OLE の初期化に失敗しました。OLE ライブラリのバージョンが正しいことを確認してください。");
    // A type without an icon gets the warning icon: the system's shared IDI_WARNING.
    EXPECT_EQ(icon, LoadIconW(nullptr, MAKEINTRESOURCEW(32515)));
}

TEST_F(AppTest, FileExitClosesTheFrameAndTheFrameDeletesItself)
{
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    EXPECT_FALSE(IsWindow(hFrame));
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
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

namespace {

// A frame of resource 128 that answers Copy, so that an accelerator that
// becomes a command can be seen arriving.
class CopyFrame : public CFrameWnd {
public:
    int copies { 0 };

protected:
    afx_msg void OnCopy() { ++copies; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CopyFrame, CFrameWnd)
    ON_COMMAND(ID_EDIT_COPY, OnCopy)
END_MESSAGE_MAP()

// The application's loop, accelerators first as Run does, until done() holds
// or about ms milliseconds pass.
void PumpWithAccelerators(
    HWND frame, DWORD ms, const std::function<bool()>& done = [] { return false; })
{
    const ULONGLONG end = GetTickCount64() + ms;
    MSG msg;
    while (GetTickCount64() < end && !done()) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!afx::win32::TranslateFrameAccelerator(frame, msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void Chord(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD vk : keys) {
        INPUT in {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        inputs.push_back(in);
    }
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT in {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = *--it;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

} // namespace

TEST(FrameAccelerators, RealKeysBecomeTheCommandsOfTheTableWhenSomethingAnswersThem)
{
    auto* copyFrame = new CopyFrame;
    ASSERT_TRUE(copyFrame->LoadFrame(IDR_FRAME));
    const HWND hWnd = copyFrame->m_hWnd;
    copyFrame->ShowWindow(SW_SHOW);
    SetForegroundWindow(hWnd);
    PumpWithAccelerators(hWnd, 8000, [&] { return GetForegroundWindow() == hWnd; });
    PumpWithAccelerators(hWnd, 100);
    struct Case {
        const char* keys;
        std::initializer_list<WORD> chord;
        int copies;
    } cases[] = {
        { "Ctrl+C", { VK_CONTROL, 'C' }, 1 },
        { "Ctrl+Insert", { VK_CONTROL, VK_INSERT }, 2 },
        { "C alone", { 'C' }, 2 },
        { "Ctrl+V (nothing answers Paste)", { VK_CONTROL, 'V' }, 2 },
    };
    for (const Case& c : cases) {
        Chord(c.chord);
        // Keys that make a command may take their time on a busy machine;
        // a few more messages then show that nothing else follows.
        PumpWithAccelerators(hWnd, 5000, [&] { return copyFrame->copies == c.copies; });
        PumpWithAccelerators(hWnd, 200);
        EXPECT_EQ(copyFrame->copies, c.copies) << c.keys;
    }
    // With a handler, the menu item is no longer greyed.
    HMENU edit = GetSubMenu(GetMenu(hWnd), 1);
    SendMessageW(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, 0));
    EXPECT_EQ(GetMenuState(edit, ID_EDIT_COPY, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(GetMenuState(edit, ID_EDIT_PASTE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    copyFrame->DestroyWindow();
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST(FrameFailure, AMissingResourceOrAFailedCreationLeavesNoFrameAndNoObject)
{
    struct Case {
        const char* what;
        UINT id;
        bool failCreate;
        bool unknownClass;
    } cases[] = {
        { "no menu 129", 129, false, false },
        { "creation handler fails", IDR_FRAME, true, false },
        { "unknown window class", IDR_FRAME, false, true },
    };
    for (const Case& c : cases) {
        const int before = CountFrameWindows();
        bool gone = false;
        auto* probe = new ProbeFrame { &gone, c.failCreate, c.unknownClass };
        EXPECT_FALSE(probe->LoadFrame(c.id)) << c.what;
        EXPECT_TRUE(gone) << c.what << ": the frame object deletes itself";
        EXPECT_EQ(CountFrameWindows(), before) << c.what;
    }
}

TEST(FrameFailure, TheAboutBoxOfAMissingTemplateIsNotShown)
{
    CDialogEx missing { 4242 };
    EXPECT_EQ(missing.DoModal(), -1);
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

TEST(StartUp, AFailedOleInitialisationShowsItsMessageAndMakesNoFrame)
{
    AfxWinInit();
    AfxTestHookFailOleInit(true);
    std::wstring caption;
    bool sawBox = false;
    {
        WhenDialog when { nullptr, [&](HWND box) {
                             caption = TextOf(box);
                             PressKey(VK_RETURN);
                         } };
        EXPECT_FALSE(theApp.InitInstance());
        sawBox = when.Seen();
    }
    AfxTestHookFailOleInit(false);
    EXPECT_TRUE(sawBox);
    EXPECT_EQ(caption, L"Tesselo");
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(CountFrameWindows(), 0);
    theApp.ExitInstance();
}
