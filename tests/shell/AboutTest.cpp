// The About box on either backend, and the program's own routing of the
// command that opens it.

#include <cstdlib>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "res/resource.h"
#include "tests/shell/ShellFixture.h"

namespace {

// Not ShellAbout: the Windows headers make that name a macro.
using ShellAboutBox = Shell;

TEST_F(ShellAboutBox, AboutBoxIsModalCentredOverTheFrameAndClosesByOkEnterOrEsc)
{
    struct Case {
        const char* how;
        INT_PTR result;
    } cases[] = { { "OK button", IDOK }, { "Enter", IDOK }, { "Esc", IDCANCEL }, { "OK button", IDOK } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string how = c.how;
        std::string title;
        std::vector<std::string> texts;
        std::vector<std::string> buttons;
        std::string defaultButton;
        bool icon = false;
        CRect rect;
        shell::WhenModal closer { frame, [&](const shell::Box& box) {
                                     title = shell::TitleOf(box);
                                     texts = shell::TextsOf(box);
                                     buttons = shell::ButtonsOf(box);
                                     defaultButton = shell::DefaultButtonOf(box);
                                     icon = shell::HasIcon(box);
                                     rect = shell::RectOf(box);
                                     if (how == "OK button")
                                         shell::ClickButton(box, "OK");
                                     else
                                         shell::PressKeys(
                                             { how == "Enter" ? shell::key::kEnter : shell::key::kEscape });
                                 } };
        CAboutDlg about;
        const INT_PTR result = about.DoModal();
        EXPECT_TRUE(closer.Seen());
        EXPECT_TRUE(closer.OwnerBlocked()) << "the frame takes no input while the box is open";
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(title, "バージョン情報 Tesselo");
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], "Tesselo, Version 1.0");
        EXPECT_TRUE(icon);
        EXPECT_EQ(buttons, std::vector<std::string> { "OK" });
        EXPECT_EQ(defaultButton, "OK");
        // Centred over the frame, not at the frame's client origin.
        CRect frameRect;
        frame->GetWindowRect(&frameRect);
        EXPECT_LE(std::abs(Centre(rect).x - Centre(frameRect).x), 1);
        EXPECT_LE(std::abs(Centre(rect).y - Centre(frameRect).y), 1);
        EXPECT_TRUE(shell::TakesInput(*frame)) << "the frame takes input again";
        shell::RunFor(20);
        EXPECT_EQ(shell::VisibleTopLevelCount(), 1);
    }
}

TEST_F(ShellAboutBox, TheAboutCommandOpensTheBoxAgainEachTime)
{
    for (int round = 0; round < 2; ++round) {
        std::string title;
        shell::WhenModal closer { frame, [&](const shell::Box& box) {
                                     title = shell::TitleOf(box);
                                     shell::PressKeys({ shell::key::kEscape });
                                 } };
        frame->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
        EXPECT_TRUE(closer.Seen()) << round;
        EXPECT_EQ(title, "バージョン情報 Tesselo") << round;
        shell::RunFor(20);
        EXPECT_EQ(shell::VisibleTopLevelCount(), 1) << round;
    }
}

TEST_F(ShellAboutBox, AboutBoxKeepsTheKeyboardWhenTheFrameIsClicked)
{
    bool keptKeyboard = false;
    shell::WhenModal closer { frame, [&](const shell::Box& box) {
                                 shell::ClickFrame(*frame);
                                 shell::RunFor(200);
                                 keptKeyboard = shell::HasKeyboard(box);
                                 shell::PressKeys({ shell::key::kEscape });
                             } };
    frame->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_TRUE(closer.Seen());
    EXPECT_TRUE(keptKeyboard);
    shell::RunFor(20);
    EXPECT_EQ(shell::VisibleTopLevelCount(), 1);
}

TEST_F(ShellAboutBox, AltF4ClosesTheAboutBoxAsCancel)
{
    // The watcher closes a box that stays open for long, and fails the case.
    shell::WhenModal closer { frame, [](const shell::Box&) {
                                 shell::PressKeys({ shell::key::kAlt, shell::key::kF4 });
                             } };
    CAboutDlg about;
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    EXPECT_TRUE(closer.Seen());
    EXPECT_NE(theApp.m_pMainWnd, nullptr) << "the frame stays";
    shell::RunFor(20);
    EXPECT_EQ(shell::VisibleTopLevelCount(), 1);
}

TEST_F(ShellAboutBox, AFloatingBarStaysInFrontOfItsFrameAfterTheAboutBox)
{
    CRect r;
    frame->GetWindowRect(&r);
    frame->FloatControlBar(ToolBar(), CPoint { r.left + 200, r.top + 200 });
    const shell::Window mini = shell::FloatingFrameOf(*ToolBar());
    ASSERT_NE(mini, shell::Window { 0 });
    shell::RunUntil([&] { return shell::IsShown(mini); });
    shell::RunFor(100);
    ASSERT_TRUE(shell::IsInFrontOf(mini, *frame));
    for (int round = 0; round < 2; ++round) {
        shell::WhenModal closer { frame, [](const shell::Box&) { shell::PressKeys({ shell::key::kEscape }); } };
        CAboutDlg about;
        about.DoModal();
        EXPECT_TRUE(closer.Seen()) << "round " << round;
        shell::RunUntil([&] { return shell::IsActive(*frame); });
        // Time for whatever restacking the close brings.
        shell::RunFor(200);
        EXPECT_TRUE(shell::IsInFrontOf(mini, *frame)) << "round " << round;
        EXPECT_TRUE(shell::IsShown(mini)) << "round " << round;
    }
}

// The main frame with a map entry of its own for About, which the application
// answers too.
class CFrameAnsweringAbout : public CMainFrame {
public:
    int commands { 0 };
    int updates { 0 };

protected:
    afx_msg void OnAbout() { ++commands; }
    afx_msg void OnUpdateAbout(CCmdUI* pCmdUI)
    {
        ++updates;
        pCmdUI->Enable(FALSE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFrameAnsweringAbout, CMainFrame)
    ON_COMMAND(ID_APP_ABOUT, OnAbout)
    ON_UPDATE_COMMAND_UI(ID_APP_ABOUT, OnUpdateAbout)
END_MESSAGE_MAP();

struct CItem : CCmdUI {
    BOOL enabled { -1 };
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        enabled = bOn;
    }
};

TEST(ShellRouting, TheFramesMapAnswersACommandTheApplicationAlsoMaps)
{
    auto* frame = new CFrameAnsweringAbout;
    ASSERT_TRUE(frame->LoadFrame(IDR_FRAME));
    // Should the application's About run instead, its box is closed again.
    shell::WhenModal closer { nullptr, [](const shell::Box& box) {
                                 shell::PressKeys({ shell::key::kEscape });
                                 (void)box;
                             } };
    frame->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_EQ(frame->commands, 1);
    EXPECT_FALSE(closer.Seen()) << "the application's About box opened";

    CItem item;
    item.m_nID = ID_APP_ABOUT;
    EXPECT_TRUE(item.DoUpdate(frame, TRUE));
    EXPECT_EQ(frame->updates, 1);
    EXPECT_EQ(item.enabled, FALSE);
    // The menu item as the user finds it agrees.
    EXPECT_FALSE(shell::StateWhenOpened(*frame, ID_APP_ABOUT).enabled);

    // Exit is the application's alone: the routing reaches it past the view
    // and the frame.
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(frame->OnCmdMsg(ID_APP_EXIT, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, AfxGetApp());
    frame->DestroyWindow();
    shell::RunFor(20);
}

} // namespace
