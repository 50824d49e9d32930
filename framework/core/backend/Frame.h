#pragma once

// Inside the framework only: what a backend does for a frame window and for
// the menus it shows. The core's CFrameWnd decides (routing, prompts, command
// updates, layout, docking, the small frames of floating bars); its peer holds
// the frame's native parts (the menu bar, the accelerators) and does what only
// the window system can.

#include <memory>
#include <vector>

#include "framework/FrameWnd.h"

namespace afx {

class FramePeer {
public:
    virtual ~FramePeer() = default;

    // Gives the frame menu nIDResource as its menu bar, each pop-up opening with
    // WM_INITMENUPOPUP, each highlighted item sending WM_MENUSELECT and each
    // closing pop-up WM_UNINITMENUPOPUP to the frame; false when no such menu exists.
    virtual bool LoadMenu(UINT nIDResource) = 0;
    // Binds accelerator table nIDResource to the frame, each key becoming
    // WM_COMMAND to it; false when no such table exists.
    virtual bool LoadAccelerators(UINT nIDResource) = 0;
    // The window is being destroyed: lets go of what belongs to it.
    virtual void Destroyed() = 0;
    // The object goes while its window may still live: the window goes
    // without it, and nothing deletes the object a second time.
    virtual void ObjectDeleted() = 0;

    // The bars docked in the frame or floating from it, in no particular order.
    virtual std::vector<CControlBar*> ControlBars() const = 0;
    // Before a layout: the frame keeps within the sizes it may take and places
    // what it shows at its top itself (a menu bar that is a child window).
    virtual void BeforeLayout() = 0;
    // The part of the client area the bars and the pane share, in client
    // coordinates.
    virtual CRect BarArea() const = 0;

    // What the window system does not do itself when the frame has been
    // shown (it activates the frame) or activated (the focus goes to it);
    // nothing where the system's default processing does it.
    virtual void Shown() = 0;
    virtual void Activated() = 0;
    // A window-menu command that the window system would not carry out for a
    // frame by default (SC_KEYMENU where the menu bar is a child window): true
    // when the peer did.
    virtual bool SystemCommand(UINT nID) = 0;
};

} // namespace afx

namespace afx::backend {

// The peer of a new frame object; the frame has no window yet.
std::unique_ptr<afx::FramePeer> MakeFramePeer(CFrameWnd& frame);

// A menu's items by position, pop-ups and separators included.
UINT MenuItemCount(HMENU menu);
// The command id of an item: 0 for a separator, (UINT)-1 for a pop-up.
UINT MenuItemID(HMENU menu, UINT position);
// Greys an item, or takes the grey away.
void EnableMenuItem(HMENU menu, UINT position, bool enable);
// Shows or takes away an item's check mark.
void CheckMenuItem(HMENU menu, UINT position, bool check);
// Gives an item a new text (UTF-8), keeping its command.
void SetMenuItemText(HMENU menu, UINT position, const char* text);

} // namespace afx::backend
