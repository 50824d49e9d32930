#pragma once

// What the shared shell tests need of a backend and nothing more: how to run
// the program's messages, how to give it input as a user gives it, and how to
// read back what it shows. tests/shell/qt/Driver.cpp and
// tests/shell/win32/Driver.cpp define it; the tests see only this and the
// framework's API. Points and rectangles are on the screen unless said.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/Afxext.h"

namespace shell {

// Keys by their virtual-key codes, which the Linux headers do not all name;
// letters and digits are their own codes ('C').
namespace key {
    inline constexpr WORD kBackspace = 0x08;
    inline constexpr WORD kEnter = 0x0D;
    inline constexpr WORD kShift = 0x10;
    inline constexpr WORD kControl = 0x11;
    inline constexpr WORD kAlt = 0x12;
    inline constexpr WORD kEscape = 0x1B;
    inline constexpr WORD kRight = 0x27;
    inline constexpr WORD kDown = 0x28;
    inline constexpr WORD kInsert = 0x2D;
    inline constexpr WORD kDelete = 0x2E;
    inline constexpr WORD kF4 = 0x73;
    inline constexpr WORD kF6 = 0x75;
    inline constexpr WORD kF10 = 0x79;
} // namespace key

// The backend's name, for the reason of a skip, and whether it is Qt's.
const char* Backend();
bool OnQt();
// Whether the Windows backend runs under Wine rather than Windows.
bool UnderWine();

// Runs the program's messages (timers, paints and idle) for about ms.
void RunFor(int ms);
// Runs them until done() holds or about ms pass; whether it held. A busy
// machine delays input and paints, so waits are generous and end early.
bool RunUntil(const std::function<bool()>& done, int ms = 8000);
// Brings a top-level window to the front with the keyboard, as a click on
// it does, and waits until the system says it is active.
bool Activate(CWnd& wnd);
// Whether the window's top-level window is the active one.
bool IsActive(const CWnd& wnd);
// Runs the program from the framework's own start, as its entry point does,
// with act called once its frame shows; the loop's exit code.
int RunProgram(const std::function<void()>& act);

// Closes a top-level window by its close box, as the user does.
void ClickCloseBox(CWnd& wnd);
// Chooses Close in the window's window menu from the keyboard; false where
// the window menu is not the program's.
bool CloseByWindowMenu(CWnd& wnd);

// What the windows show.
std::string TitleOf(const CWnd& wnd);
// Whether any top-level window of the program has this title, shown or not.
bool WindowTitled(const std::string& title);
// What the window's class does for it.
struct ClassTraits {
    bool erasesBackground; // the class has a background brush
    bool doubleClicks; // the window is told of double-clicks
};
ClassTraits ClassTraitsOf(const CWnd& wnd);
// The process's visible top-level windows, open menus and tooltips aside.
int VisibleTopLevelCount();
// The top of the part of the frame's client area that the bars and the view
// share, in client coordinates: below the menu bar where the menu bar lies
// in the client area.
int ClientTop(const CFrameWnd& frame);
// The application id the desktop groups the windows by; empty where the
// system does not tell.
std::string AppId();
// The client area's pixels as the screen shows them, row by row.
std::vector<std::uint32_t> Picture(const CWnd& wnd);

// The menu bar: titles, and a pop-up's items ("-" for a separator).
std::vector<std::string> MenuTitles(const CFrameWnd& frame);
std::vector<std::string> MenuItems(const CFrameWnd& frame, int popup);
// Whether the items' key labels are labels only, the accelerator table
// being what makes the keys commands.
bool MenuLabelsBindNoKeys(const CFrameWnd& frame);
struct ItemState {
    bool enabled;
    bool checked;
};
// Opens the pop-up that holds the item as the user does, so that the frame
// updates its items, reads the item and closes the pop-up again.
ItemState StateWhenOpened(CFrameWnd& frame, UINT id);
// Chooses the item as the user does.
void Choose(CFrameWnd& frame, UINT id);
// Opens the item's pop-up, highlights the item as the user does and returns
// what the message pane says then; the menu is closed again after.
std::string PromptWhileHighlighted(CFrameWnd& frame, UINT id);
// Opens the frame's window menu from the keyboard and returns the message
// pane's texts seen while it was open, once one of awaited showed (or after
// a while); the menu is closed again after.
std::vector<std::string> WindowMenuPrompts(CFrameWnd& frame, const std::vector<std::string>& awaited);
// The keyboard's place in the frame's menus as the screen shows it: the
// highlighted titles, and in the open pop-up (if one is) the highlighted
// items, by position, separators counted; whether the first of those is greyed.
struct MenuPlace {
    std::vector<int> titles;
    bool popupOpen { false };
    std::vector<int> items;
    bool itemGreyed { false };
};
MenuPlace PlaceInMenus(const CFrameWnd& frame);
// Walks the frame's menus from the keyboard: each step's keys are pressed one
// after another, at the menus while they have the keyboard, and the next step
// comes once until() has held for a few looks in a row; the number of steps
// whose until() held. The menus are closed again after.
struct MenuStep {
    std::vector<WORD> keys;
    std::function<bool()> until;
};
int WalkMenus(CFrameWnd& frame, const std::vector<MenuStep>& steps);
// The frame's accelerator keys, each as "Ctrl+C", "Shift+Del", "F6".
std::vector<std::string> AcceleratorKeys(const CFrameWnd& frame);

// Input. Keys are pressed in order and released in reverse, at the window
// with the keyboard; they do not wait for their effect.
void PressKeys(std::initializer_list<WORD> chord);
void PointAt(CPoint at);
void ClickAt(CPoint at);
void DoubleClickAt(CPoint at);
// Presses the left button at from, moves through via to to and lets go
// there; the outline of where the dragged bar would land just before the
// release, empty if none showed.
CRect DragTo(CPoint from, CPoint via, CPoint to);
// Whether a dragged bar's outline shows now.
bool OutlineShown();
// The halves of a drag, for what happens in between: presses the left button
// at from and moves to to with it held, and whether the outline shows then;
// lets go at a point; whether a bar's drag still holds the pointer.
bool HoldAndMoveTo(CPoint from, CPoint to);
void ReleaseAt(CPoint at);
bool DragUnderWay();
// Gives the pointer to a window of the program, as a window that captures it
// does; null lets it go again.
void TakePointer(const CWnd* wnd);

// The toolbar's parts.
CRect ButtonRect(const CToolBar& bar, int index);
// Rests the pointer on the button and returns the tooltip shown for it.
std::string ToolTipOf(const CToolBar& bar, int index);
// The small frame a floating bar lives in: a handle that stays valid to ask
// after the window is gone, or 0 when the bar does not float.
using Window = std::uintptr_t;
Window FloatingFrameOf(const CToolBar& bar);
// The middle of a floating bar's caption, on the screen: what a floating bar
// is dragged and double-clicked by, as it has no gripper.
CPoint CaptionCentre(const CToolBar& bar);
bool Exists(Window window);
bool IsShown(Window window);
// Whether the window is owned by the frame (stays above it, goes with it).
bool IsOwnedBy(Window window, const CFrameWnd& frame);
// Whether the window is kept in front of the frame now.
bool IsInFrontOf(Window window, const CFrameWnd& frame);
// Sets the lock keys' states as the keyboard reports them; false where the
// platform does not let a program read them.
bool SetLockKeys(bool caps, bool num, bool scroll);

// A modal box as it shows: texts, buttons, the keyboard.
struct Box {
    void* native;
};
std::string TitleOf(const Box& box);
// The static texts, in the template's order, icons aside.
std::vector<std::string> TextsOf(const Box& box);
bool HasIcon(const Box& box);
bool ShowsTheWarningIcon(const Box& box);
std::vector<std::string> ButtonsOf(const Box& box);
std::string DefaultButtonOf(const Box& box);
void ClickButton(const Box& box, const std::string& text);
// Whether the box has the keyboard.
bool HasKeyboard(const Box& box);
CRect RectOf(const Box& box);
// Whether the window takes input: no modal box blocks it.
bool TakesInput(const CWnd& wnd);
// What a click on the frame's title or client area does while a box is up.
void ClickFrame(CFrameWnd& frame);

// Calls act with the first modal box that opens, owned by owner (null: by
// nothing), while the caller is blocked in the box's own loop; a box still
// open after a long while is closed, so that a test fails instead of hanging.
// Where a busy machine may drop the input act gives, act is called again now
// and then while the box stays open.
class WhenModal {
public:
    WhenModal(const CWnd* owner, std::function<void(const Box&)> act);
    ~WhenModal();
    bool Seen() const;
    // Whether the owner took no input while the box was open.
    bool OwnerBlocked() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace shell
