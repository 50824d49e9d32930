#pragma once

// What a backend gives the bars: the native side of a toolbar and of a status
// bar (a peer each bar holds), and the services of a bar's drag and of the
// small frame a bar floats in. The bars' behaviour (their messages, layout,
// prompts, tooltips' texts, the drag and the drop) is the core's; a peer only
// does what the window system does its own way.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Rect.h"

class CControlBar;
class CDC;
class CFrameWnd;
class CStatusBar;
class CToolBar;
class CWnd;

namespace afx {

// The native part of any bar.
class ControlBarPeer {
public:
    virtual ~ControlBarPeer() = default;
    // Whether the native control paints the bar itself (the core then leaves
    // WM_PAINT and WM_ERASEBKGND to its default processing).
    virtual bool PaintsItself() const = 0;
};

// Sizes of a toolbar's parts, in pixels, that the core lays the bar out by.
struct ToolBarMetrics {
    int border { 0 }; // around the buttons, on every side
    int gripper { 0 }; // the gripper's band along the bar's start
    bool nonClientGripper { false }; // the band lies outside the client area
    int separator { 0 }; // a separator's length along the bar
    CSize button; // one button, its image and padding
};

// A toolbar's buttons as the window system shows them.
class ToolBarPeer : public ControlBarPeer {
public:
    // Reads toolbar resource nIDResource and makes a button of each command
    // (its image from the bitmap of the same id) and a separator of each 0;
    // the ids in order, or nothing when the resource or its bitmap is missing.
    virtual std::optional<std::vector<UINT>> LoadButtons(UINT nIDResource) = 0;
    virtual ToolBarMetrics Metrics() const = 0;
    // The size the native control gave the bar as it is laid out now, when
    // it lays itself out; nothing where the core's layout is what counts.
    virtual std::optional<CSize> LaidOutSize() const = 0;
    // Lays the buttons out along the bar, or down it (each its own row);
    // `origins` are the core's places for each item in client coordinates.
    virtual void Arrange(bool horizontal, const std::vector<CPoint>& origins) = 0;
    // The item under a point of the client area, or -1.
    virtual int HitTest(CPoint client) const = 0;
    virtual bool IsEnabled(int index) const = 0;
    virtual void Enable(int index, bool enabled) = 0;
    virtual void Check(int index, bool checked) = 0;
    // The bar moved into its small frame, or out of it into the frame again.
    virtual void SetFloating(bool floating) = 0;
    // The gripper came, went or turned: the window's non-client area changed.
    virtual void FrameChanged() = 0;
    // The pointer is still over the bar (the fly-by prompt's check).
    virtual bool PointerOver() const = 0;
    // Asks the window system to tell the bar when the pointer leaves it
    // (WM_MOUSELEAVE).
    virtual void TrackLeave() = 0;
    // Where a docked bar's gripper lies outside the client area: reserves its
    // band in a WM_NCCALCSIZE rectangle, and paints it after WM_NCPAINT.
    virtual void ReserveGripper(RECT& window, bool horizontal) const = 0;
    virtual void PaintGripper(bool horizontal) = 0;
    // A tooltip's request in WM_NOTIFY: the button id it asks about, if it is one.
    virtual std::optional<UINT> TooltipRequest(LPARAM lParam) const = 0;
    // Answers the request with the text to show (empty shows none).
    virtual void AnswerTooltip(LPARAM lParam, const std::string& text) = 0;
};

// Sizes of a status bar's panes, in pixels.
struct StatusBarMetrics {
    int edge { 0 }; // between the last pane and the bar's right end
    int gap { 0 }; // between two panes
    int pad { 0 }; // inside an indicator pane, each side of its text
};

// A status bar's panes as the window system shows them.
class StatusBarPeer : public ControlBarPeer {
public:
    virtual StatusBarMetrics Metrics() const = 0;
    // The width of a text in the bar's font.
    virtual int TextWidth(const std::string& text) const = 0;
    // The bar's size (a width of 0 or more than any frame: the frame's).
    virtual CSize FixedSize() const = 0;
    // The panes' right edges, in client coordinates, as the core placed them.
    virtual void SetParts(const std::vector<int>& rights) = 0;
    // Shows the pane's text as it is now.
    virtual void ShowText(int index, const std::string& text) = 0;
    // Pane index's rectangle in client coordinates; `rights` as for SetParts.
    virtual CRect ItemRect(int index, const std::vector<int>& rights) const = 0;
};

} // namespace afx

namespace afx::backend {

// The window class and the extra window-style bits of a toolbar's and a status
// bar's window; `barStyle` is the bar's CBRS_* style.
LPCTSTR ToolBarClass();
DWORD ToolBarWindowStyle(DWORD barStyle, DWORD ctrlStyle);
LPCTSTR StatusBarClass();
DWORD StatusBarWindowStyle();

// The peers of a created bar, made right after its window.
std::unique_ptr<ToolBarPeer> MakeToolBarPeer(CToolBar& bar, DWORD ctrlStyle);
std::unique_ptr<StatusBarPeer> MakeStatusBarPeer(CStatusBar& bar);

// The window's caption, UTF-8 (a small frame takes its bar's).
std::string WindowText(const CWnd& wnd);
// Moves a child window into another parent, keeping whether it shows, as the
// system's SetParent does (a bar into its small frame, or back to its frame).
void ReparentWindow(CWnd& child, CWnd& parent);
// Grows a client rectangle to the outer rectangle of a top-level window of
// these styles, as AdjustWindowRectEx does (a small frame's edge and caption).
void AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle);
// Closes the small frame of a bar that floats and goes away on its own, now
// or once the bar's window has gone.
void CloseFloatingFrame(const CControlBar& bar);
// Draws the caption of a small frame as active or inactive, whichever window
// has the activation (the default processing of WM_NCACTIVATE).
void DrawCaption(CWnd& floatingFrame, bool active);
// Whether the program has the activation (its frame, or one of its small
// frames, is the active window).
bool ProgramActive(const CFrameWnd& frame);

// The drag: the pointer and the keyboard go to one window until it lets go;
// WM_CAPTURECHANGED tells the holder when it loses the pointer.
void SetCapture(CWnd& wnd);
void ReleaseCapture();
CWnd* GetCapture();
// Whether the window is the active top-level window: the keyboard can go to
// a window inside it without moving the activation.
bool IsActiveWindow(const CWnd& wnd);
// Puts the small frames of the frame's floating bars back in front of it,
// without activating them, after the focus moved inside the frame (Wine's
// desktop then stacks the frame over them, telling no one).
void KeepFloatingFramesInFront(CFrameWnd& frame);
// How far the pointer may move from the press, each way, before a press is a drag.
CSize DragDistance();
// The outline of where a dragged bar would land, at a screen rectangle: thin
// where it would dock, thick where it would float. Hide takes it away.
void ShowDragOutline(CFrameWnd& frame, const CRect& screen, bool docks);
void HideDragOutline();
// The cursor of a drag, shown or given back.
void SetDragCursor(bool dragging);
// Where the program cannot place windows itself (Wayland), hands the move of a
// floating bar's small frame to the window system and says so.
bool MoveFloatingFrameBySystem(CControlBar& bar);

} // namespace afx::backend
