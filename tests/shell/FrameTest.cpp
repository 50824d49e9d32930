// The program's frame on either backend: what starts, the focus, the layout of
// the view between the bars, and the ways the program ends.

#include <vector>

#include "framework/Ole.h"
#include "res/resource.h"
#include "tests/shell/ShellFixture.h"
#include "view/ChildView.h"

namespace {

using ShellFrame = Shell;

TEST_F(ShellFrame, StartsWithOneFrameTitledTesseloWithItsMenuBarsAndTheViewAsPaneAndFocus)
{
    EXPECT_EQ(shell::VisibleTopLevelCount(), 1);
    EXPECT_EQ(shell::TitleOf(*frame), "Tesselo");
    const std::vector<std::string> titles = shell::MenuTitles(*frame);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[0], "ファイル(&F)");
    EXPECT_NE(ToolBar(), nullptr);
    EXPECT_NE(StatusBar(), nullptr);
    ASSERT_NE(dynamic_cast<CChildView*>(View()), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), View());
    // No sunken edge of the frame's own around its client area; the view's
    // edge is the only one.
    EXPECT_EQ(frame->GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_NE(View()->GetExStyle() & WS_EX_CLIENTEDGE, 0u);
}

TEST_F(ShellFrame, CarriesTheApplicationIdTheDesktopGroupsItBy)
{
    const std::string id = shell::AppId();
    if (id.empty())
        GTEST_SKIP() << "this system does not report the process's application id";
    EXPECT_EQ(id, "Tesselo.AppID.NoVersion");
}

TEST_F(ShellFrame, FocusReturnsToTheViewWheneverTheFrameIsActivatedAgain)
{
    CWnd other;
    ASSERT_TRUE(other.CreateEx(
        0, AfxRegisterWndClass(0), "other", WS_POPUP | WS_VISIBLE, CRect { 600, 500, 700, 600 }, nullptr, 0));
    ASSERT_TRUE(shell::Activate(other));
    other.SetFocus();
    shell::RunUntil([&] { return CWnd::GetFocus() == &other; });
    ASSERT_EQ(CWnd::GetFocus(), &other);
    ASSERT_TRUE(shell::Activate(*frame));
    shell::RunUntil([&] { return CWnd::GetFocus() == View(); });
    EXPECT_EQ(CWnd::GetFocus(), View());
    other.DestroyWindow();
}

TEST_F(ShellFrame, ViewFillsTheSpaceBetweenTheBarsWhenABarIsToggledAndTheFrameResized)
{
    CControlBar* bars[] = { ToolBar(), StatusBar() };
    const UINT ids[] = { ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR };
    // Between the toolbar (or the menu bar) and the status bar (or the
    // bottom), the whole width.
    const auto expectViewFills = [&](const char* when) {
        const CRect client = Client();
        const int top = ToolBar()->IsVisible() ? InFrame(*ToolBar()).bottom : shell::ClientTop(*frame);
        const int bottom = StatusBar()->IsVisible() ? InFrame(*StatusBar()).top : client.bottom;
        EXPECT_EQ(InFrame(*View()), (CRect { 0, top, client.right, bottom })) << when;
        if (ToolBar()->IsVisible()) {
            EXPECT_EQ(InFrame(*ToolBar()).top, shell::ClientTop(*frame)) << when;
        }
        if (StatusBar()->IsVisible()) {
            EXPECT_EQ(InFrame(*StatusBar()), (CRect { 0, InFrame(*StatusBar()).top, client.right, client.bottom }))
                << when;
        }
    };
    expectViewFills("at start");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_TRUE(shell::StateWhenOpened(*frame, ids[i]).checked);
        shell::Choose(*frame, ids[i]);
        EXPECT_FALSE(bars[i]->IsVisible());
        EXPECT_FALSE(shell::StateWhenOpened(*frame, ids[i]).checked);
        expectViewFills("bar hidden");

        shell::Choose(*frame, ids[i]);
        EXPECT_TRUE(bars[i]->IsVisible());
        EXPECT_TRUE(shell::StateWhenOpened(*frame, ids[i]).checked);
        expectViewFills("bar shown again");
    }
    for (const CSize size : { CSize { 900, 700 }, CSize { 500, 400 }, CSize { 1200, 950 } }) {
        frame->MoveWindow(0, 0, size.cx, size.cy);
        shell::RunFor(50);
        expectViewFills("after a resize");
    }
}

// A frame whose object going can be seen, and whose creation fails in one of
// the ways a frame can.
class ProbeFrame : public CFrameWnd {
public:
    enum class Fault { None, FailedCreate, UnknownClass, MissingToolBar };
    ProbeFrame(bool* gone, Fault fault)
        : m_gone { gone }
        , m_fault { fault }
    {
    }
    ~ProbeFrame() override { *m_gone = true; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        if (!CFrameWnd::PreCreateWindow(cs))
            return FALSE;
        if (m_fault == Fault::UnknownClass)
            cs.lpszClass = "Tesselo.NoSuchClass";
        return TRUE;
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (m_fault == Fault::FailedCreate)
            return -1;
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        // No toolbar resource has this id.
        if (m_fault == Fault::MissingToolBar && (!m_toolBar.CreateEx(this) || !m_toolBar.LoadToolBar(999)))
            return -1;
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    bool* m_gone;
    Fault m_fault;
    CToolBar m_toolBar;
};

BEGIN_MESSAGE_MAP(ProbeFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP();

TEST(ShellFrameCreation, AFailedCreationLeavesNoFrameWindowAndNoObject)
{
    struct Case {
        const char* what;
        ProbeFrame::Fault fault;
        UINT resource;
    } cases[] = {
        { "creation handler fails", ProbeFrame::Fault::FailedCreate, IDR_FRAME },
        { "no toolbar resource", ProbeFrame::Fault::MissingToolBar, IDR_FRAME },
        // The frame's id names its menu and its accelerators; 129 names neither.
        { "no menu and no accelerators", ProbeFrame::Fault::None, 129 },
    };
    for (const Case& c : cases) {
        bool gone = false;
        auto* probe = new ProbeFrame { &gone, c.fault };
        EXPECT_FALSE(probe->LoadFrame(c.resource)) << c.what;
        shell::RunFor(20);
        EXPECT_TRUE(gone) << c.what << ": the frame object deletes itself";
        EXPECT_EQ(shell::VisibleTopLevelCount(), 0) << c.what;
        EXPECT_FALSE(shell::WindowTitled("Tesselo")) << c.what;
    }
}

TEST(ShellFrameCreation, AFrameOfAnUnknownWindowClassIsNotCreatedAndDeletesItself)
{
    bool gone = false;
    auto* probe = new ProbeFrame { &gone, ProbeFrame::Fault::UnknownClass };
    EXPECT_FALSE(probe->LoadFrame(IDR_FRAME));
    shell::RunFor(20);
    EXPECT_TRUE(gone) << "the frame object deletes itself";
    EXPECT_EQ(shell::VisibleTopLevelCount(), 0);
}

// Deleting a frame object whose window lives takes the window along, its
// children told as on any destruction, and the object is deleted once: its
// PostNcDestroy, which deletes a frame, is not run from its own destructor.
TEST(ShellFrameCreation, AFrameObjectDeletedWhileItsWindowLivesTakesTheWindowAlong)
{
    bool gone = false;
    auto* probe = new ProbeFrame { &gone, ProbeFrame::Fault::None };
    ASSERT_TRUE(probe->LoadFrame(IDR_FRAME));
    probe->ShowWindow(SW_SHOW);
    shell::RunUntil([] { return shell::WindowTitled("Tesselo"); });
    delete probe;
    EXPECT_TRUE(gone);
    shell::RunUntil([] { return !shell::WindowTitled("Tesselo"); });
    EXPECT_FALSE(shell::WindowTitled("Tesselo"));
    EXPECT_EQ(shell::VisibleTopLevelCount(), 0);
}

// A window whose creator names no class gets the framework's plain one: it
// paints its own background, so the class erases nothing under it.
TEST(ShellWindowClass, AWindowOfNoNamedClassHasNoBackgroundBrush)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "plain", WS_POPUP, CRect { 0, 0, 50, 40 }, nullptr, 0));
    const shell::ClassTraits traits = shell::ClassTraitsOf(wnd);
    EXPECT_FALSE(traits.erasesBackground);
    EXPECT_TRUE(traits.doubleClicks);
    wnd.DestroyWindow();
}

TEST(ShellFrameCreation, ADialogOfAMissingTemplateIsNotShown)
{
    CDialogEx missing { 4242 };
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_EQ(shell::VisibleTopLevelCount(), 0);
}

TEST(ShellRun, EveryWayToCloseTheFrameEndsTheLoopAndExitInstanceRunsOnce)
{
    struct Case {
        const char* name;
        std::function<void()> close;
    } cases[] = {
        { "File > Exit", [] { shell::Choose(*dynamic_cast<CFrameWnd*>(theApp.m_pMainWnd), ID_APP_EXIT); } },
        { "the close box", [] { shell::ClickCloseBox(*theApp.m_pMainWnd); } },
        // With no window manager to take it first.
        { "Alt+F4",
            [] {
                shell::PressKeys({ shell::key::kAlt, shell::key::kF4 });
            } },
    };
    for (const Case& c : cases) {
        const int exits = AfxTestHookExitInstanceCount();
        EXPECT_EQ(shell::RunProgram(c.close), 0) << c.name;
        EXPECT_EQ(AfxTestHookExitInstanceCount(), exits + 1) << c.name;
        EXPECT_EQ(theApp.m_pMainWnd, nullptr) << c.name;
        EXPECT_FALSE(afx::OleInitialized()) << c.name;
        shell::RunFor(20);
        EXPECT_EQ(shell::VisibleTopLevelCount(), 0) << c.name;
    }
}

TEST(ShellRun, TheWindowMenusCloseEndsTheLoopToo)
{
    const int exits = AfxTestHookExitInstanceCount();
    bool offered = true;
    const int result = shell::RunProgram([&] {
        offered = shell::CloseByWindowMenu(*theApp.m_pMainWnd);
        if (!offered)
            theApp.m_pMainWnd->SendMessage(WM_CLOSE);
    });
    if (!offered)
        GTEST_SKIP() << "on " << shell::Backend() << " the window menu is the window manager's, not the program's";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(AfxTestHookExitInstanceCount(), exits + 1);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_FALSE(afx::OleInitialized());
    shell::RunFor(20);
    EXPECT_EQ(shell::VisibleTopLevelCount(), 0);
}

TEST(ShellRun, AFailedOleStartShowsStringOneHundredAndEndsWithoutAWindow)
{
    AfxTestHookFailOleInit(true);
    std::string title;
    std::vector<std::string> texts;
    std::vector<std::string> buttons;
    bool warning = false;
    bool framePresent = true;
    const int exits = AfxTestHookExitInstanceCount();
    int result = -1;
    {
        shell::WhenModal closer { nullptr, [&](const shell::Box& box) {
                                     title = shell::TitleOf(box);
                                     texts = shell::TextsOf(box);
                                     buttons = shell::ButtonsOf(box);
                                     warning = shell::ShowsTheWarningIcon(box);
                                     framePresent = theApp.m_pMainWnd != nullptr;
                                     shell::ClickButton(box, "OK");
                                 } };
        result = AfxRunApp();
        EXPECT_TRUE(closer.Seen());
    }
    AfxTestHookFailOleInit(false);
    EXPECT_EQ(title, "Tesselo");
    EXPECT_EQ(texts,
        std::vector<std::string> {
            "OLE の初期化に失敗しました。OLE ライブラリのバージョンが正しいことを確認してください。" });
    EXPECT_EQ(buttons, std::vector<std::string> { "OK" });
    EXPECT_TRUE(warning);
    EXPECT_FALSE(framePresent);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(AfxTestHookExitInstanceCount(), exits + 1);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(shell::VisibleTopLevelCount(), 0);
}

} // namespace
