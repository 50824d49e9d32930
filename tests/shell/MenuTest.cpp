// The program's menus and accelerators on either backend: the template's
// items, their update states, their prompts, and the keys that become
// commands.

#include <algorithm>
#include <initializer_list>

#include "res/resource.h"
#include "tests/shell/ShellFixture.h"

namespace {

using ShellMenus = Shell;

TEST_F(ShellMenus, MenuHasTheTemplatesTextsShortcutLabelsAndSeparators)
{
    struct Popup {
        const char* title;
        std::vector<std::string> items; // "-" is a separator
    };
    const Popup expected[] = {
        { "ファイル(&F)", { "アプリケーションの終了(&X)" } },
        { "編集(&E)",
            { "元に戻す(&U)\tCtrl+Z", "-", "切り取り(&T)\tCtrl+X", "コピー(&C)\tCtrl+C", "貼り付け(&P)\tCtrl+V" } },
        { "表示(&V)", { "ツール バー(&T)", "ステータス バー(&S)" } },
        { "ヘルプ(&H)", { "バージョン情報 Tesselo(&A)..." } },
    };
    const std::vector<std::string> titles = shell::MenuTitles(*frame);
    ASSERT_EQ(titles.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(titles[i], expected[i].title);
        EXPECT_EQ(shell::MenuItems(*frame, i), expected[i].items) << expected[i].title;
    }
    // The labels are only labels: the accelerator table does the keys.
    EXPECT_TRUE(shell::MenuLabelsBindNoKeys(*frame));
}

TEST_F(ShellMenus, WhatNothingAnswersIsGreyedInTheMenusAndOnTheToolBarAndTheVisibleBarsAreChecked)
{
    struct Case {
        UINT id;
        bool enabled;
        bool checked;
    } cases[] = {
        { ID_APP_EXIT, true, false },
        { ID_EDIT_UNDO, false, false },
        { ID_EDIT_CUT, false, false },
        { ID_EDIT_COPY, false, false },
        { ID_EDIT_PASTE, false, false },
        { ID_VIEW_TOOLBAR, true, true },
        { ID_VIEW_STATUS_BAR, true, true },
        { ID_APP_ABOUT, true, false },
    };
    // Twice: at start, and after the menus were opened and the loop went idle.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const Case& c : cases) {
            const shell::ItemState state = shell::StateWhenOpened(*frame, c.id);
            EXPECT_EQ(state.enabled, c.enabled) << c.id;
            EXPECT_EQ(state.checked, c.checked) << c.id;
        }
        CToolBar& bar = *ToolBar();
        ASSERT_EQ(bar.GetCount(), 5);
        const UINT ids[] = { ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR, ID_APP_ABOUT };
        const bool enabled[] = { false, false, false, false, true };
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(bar.GetItemID(i), ids[i]) << i;
            EXPECT_EQ(bar.IsButtonEnabled(i) != FALSE, enabled[i]) << i;
        }
        shell::RunFor(50);
    }
}

TEST_F(ShellMenus, AHighlightedItemsPromptIsInTheMessagePaneUntilTheMenuCloses)
{
    const struct {
        UINT id;
        const char* prompt;
    } items[] = {
        { ID_APP_EXIT, "アプリケーションを終了し、ドキュメントの保存を指示" },
        // Greyed items still say what they would do.
        { ID_EDIT_UNDO, "直前に行った動作を元に戻す" },
        { ID_EDIT_CUT, "選択範囲を切り取ってクリップボードに保存" },
        { ID_EDIT_COPY, "選択範囲をコピーしてクリップボードに保存" },
        { ID_EDIT_PASTE, "クリップボードの内容を貼り付け" },
        { ID_VIEW_TOOLBAR, "ツール バーの 表示/非表示" },
        { ID_APP_ABOUT, "プログラム情報、バージョン、著作権を表示します。" },
    };
    EXPECT_EQ(Pane(0), "準備完了");
    for (const auto& item : items) {
        EXPECT_EQ(shell::PromptWhileHighlighted(*frame, item.id), item.prompt);
        shell::RunUntil([&] { return Pane(0) == "準備完了"; });
        EXPECT_EQ(Pane(0), "準備完了") << "after " << item.prompt;
    }
}

TEST_F(ShellMenus, WindowMenuItemsShowTheirPromptsAndTheIdleTextAfter)
{
    // Which item the system highlights first is its own choice: any of the
    // first three system commands' prompts shows the mapping.
    const std::vector<std::string> awaited { "ウィンドウを通常のサイズに戻す", "ウィンドウの位置を変更",
        "ウィンドウのサイズを変更" };
    const std::vector<std::string> seen = shell::WindowMenuPrompts(*frame, awaited);
    if (seen.empty())
        GTEST_SKIP() << "on " << shell::Backend() << " the window menu is the window manager's, not the program's";
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const std::string& s) {
        return std::find(awaited.begin(), awaited.end(), s) != awaited.end();
    })) << testing::PrintToString(seen);
    shell::RunUntil([&] { return Pane(0) == "準備完了"; });
    EXPECT_EQ(Pane(0), "準備完了");
}

std::string Describe(const shell::MenuPlace& place)
{
    return "titles " + testing::PrintToString(place.titles) + (place.popupOpen ? ", open on items " : ", closed")
        + (place.popupOpen ? testing::PrintToString(place.items) : std::string {});
}

TEST_F(ShellMenus, ThePromptEndsWhenThePopupClosesOnTheMenuBar)
{
    using namespace shell::key;
    shell::MenuPlace seen;
    std::string pane;
    const auto look = [&] {
        seen = shell::PlaceInMenus(*frame);
        pane = Pane(0);
    };
    const std::vector<shell::MenuStep> steps {
        // F10 puts the keyboard on the first title.
        { { kF10 }, [&] { return look(), seen.titles == std::vector<int> { 0 }; } },
        // Along to 表示, opened, and down onto its second item.
        { { kRight, kRight, kDown, kDown }, [&] { return look(), pane == "ステータス バーの表示/非表示"; } },
        // Esc closes the pop-up and leaves its title highlighted, and the
        // prompt with the pop-up.
        { { kEscape },
            [&] { return look(), !seen.popupOpen && seen.titles == std::vector<int> { 2 } && pane == "準備完了"; } },
    };
    EXPECT_EQ(shell::WalkMenus(*frame, steps), 3) << Describe(seen) << ", the message pane says " << pane;
    shell::RunUntil([&] { return Pane(0) == "準備完了"; });
    EXPECT_EQ(Pane(0), "準備完了");
}

TEST_F(ShellMenus, TheKeyboardsPlaceInTheMenusIsHighlightedGreyedItemsIncluded)
{
    using namespace shell::key;
    shell::MenuPlace seen;
    // F10 or a lone Alt highlights the first title and no other.
    for (const WORD opener : { kF10, kAlt }) {
        const std::vector<shell::MenuStep> steps {
            { { opener }, [&] { return seen = shell::PlaceInMenus(*frame), seen.titles == std::vector<int> { 0 }; } },
        };
        EXPECT_EQ(shell::WalkMenus(*frame, steps), 1) << "by key " << opener << ": " << Describe(seen);
    }
    // Onto 編集, whose items are all greyed, opened on its first item; one
    // Down more goes over the separator to 切り取り, highlighted alone.
    const std::vector<shell::MenuStep> steps {
        { { kF10 }, [&] { return seen = shell::PlaceInMenus(*frame), seen.titles == std::vector<int> { 0 }; } },
        { { kRight, kDown, kDown },
            [&] {
                seen = shell::PlaceInMenus(*frame);
                return seen.popupOpen && seen.titles == std::vector<int> { 1 } && seen.items == std::vector<int> { 2 };
            } },
    };
    EXPECT_EQ(shell::WalkMenus(*frame, steps), 2) << Describe(seen);
    EXPECT_TRUE(seen.itemGreyed);
}

// A frame whose update handler renames a command's item, as a program does
// whose command reads differently by state.
class RenamingFrame : public CFrameWnd {
protected:
    afx_msg void OnUpdateAbout(CCmdUI* pCmdUI) { pCmdUI->SetText("情報を表示(&A)"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RenamingFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(ID_APP_ABOUT, OnUpdateAbout)
END_MESSAGE_MAP();

TEST(ShellMenuUpdates, AnUpdateHandlersTextRenamesItsItemWhenThePopupOpens)
{
    auto* renaming = new RenamingFrame;
    ASSERT_TRUE(renaming->LoadFrame(IDR_FRAME));
    EXPECT_EQ(shell::MenuItems(*renaming, 3), std::vector<std::string> { "バージョン情報 Tesselo(&A)..." });
    shell::StateWhenOpened(*renaming, ID_APP_ABOUT);
    EXPECT_EQ(shell::MenuItems(*renaming, 3), std::vector<std::string> { "情報を表示(&A)" });
    // Renamed, the item keeps its command.
    EXPECT_TRUE(shell::StateWhenOpened(*renaming, ID_APP_ABOUT).enabled);
    renaming->DestroyWindow();
    shell::RunFor(20);
}

TEST_F(ShellMenus, TheFrameBindsTheTenKeysOfItsAcceleratorTable)
{
    std::vector<std::string> keys = shell::AcceleratorKeys(*frame);
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> wanted { "Alt+Backspace", "Ctrl+C", "Ctrl+Ins", "Ctrl+V", "Ctrl+X", "Ctrl+Z", "F6",
        "Shift+Del", "Shift+F6", "Shift+Ins" };
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(keys, wanted);
}

TEST_F(ShellMenus, EditShortcutsAndPaneKeysChangeNothingWhenNothingAnswersThem)
{
    const std::initializer_list<WORD> chords[] = {
        { shell::key::kControl, 'C' },
        { shell::key::kControl, 'V' },
        { shell::key::kAlt, shell::key::kBackspace },
        { shell::key::kShift, shell::key::kDelete },
        { shell::key::kF6 },
        { shell::key::kShift, shell::key::kF6 },
        { shell::key::kControl, shell::key::kInsert },
        { shell::key::kShift, shell::key::kInsert },
        { shell::key::kControl, 'X' },
        { shell::key::kControl, 'Z' },
    };
    // A site on the canvas, so that a change would show.
    View()->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(200, 200));
    shell::RunFor(300);
    const std::vector<std::uint32_t> before = shell::Picture(*frame);
    for (const auto& chord : chords) {
        shell::PressKeys(chord);
        shell::RunFor(50);
        EXPECT_EQ(shell::VisibleTopLevelCount(), 1);
    }
    shell::RunFor(300);
    EXPECT_TRUE(shell::Picture(*frame) == before) << "the frame's picture changed";
    EXPECT_EQ(CWnd::GetFocus(), View());
    EXPECT_TRUE(ToolBar()->IsVisible());
    EXPECT_TRUE(StatusBar()->IsVisible());
}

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
END_MESSAGE_MAP();

TEST(ShellAccelerators, RealKeysBecomeTheCommandsOfTheTableWhenSomethingAnswersThem)
{
    auto* copyFrame = new CopyFrame;
    ASSERT_TRUE(copyFrame->LoadFrame(IDR_FRAME));
    copyFrame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(shell::Activate(*copyFrame));
    shell::RunFor(100);
    struct Case {
        const char* keys;
        std::initializer_list<WORD> chord;
        int copies;
    } cases[] = {
        { "Ctrl+C", { shell::key::kControl, 'C' }, 1 },
        { "Ctrl+Insert", { shell::key::kControl, shell::key::kInsert }, 2 },
        { "C alone", { 'C' }, 2 },
        { "Ctrl+V (nothing answers Paste)", { shell::key::kControl, 'V' }, 2 },
    };
    for (const Case& c : cases) {
        shell::PressKeys(c.chord);
        // Keys that make a command may take their time on a busy machine;
        // a few more messages then show that nothing else follows.
        shell::RunUntil([&] { return copyFrame->copies == c.copies; }, 5000);
        shell::RunFor(200);
        EXPECT_EQ(copyFrame->copies, c.copies) << c.keys;
    }
    // With a handler, the menu item is no longer greyed.
    EXPECT_TRUE(shell::StateWhenOpened(*copyFrame, ID_EDIT_COPY).enabled);
    EXPECT_FALSE(shell::StateWhenOpened(*copyFrame, ID_EDIT_PASTE).enabled);
    copyFrame->DestroyWindow();
    shell::RunFor(20);
    EXPECT_EQ(shell::VisibleTopLevelCount(), 0);
}

} // namespace
