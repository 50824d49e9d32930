#pragma once

#include "framework/AfxTypes.h"

// A menu of the window system, by its handle: what a frame's menu handlers
// see of a pop-up. Items are taken by position (MF_BYPOSITION); the object
// owns nothing.
class CMenu {
public:
    CMenu() = default;
    explicit CMenu(HMENU hMenu)
        : m_hMenu { hMenu }
    {
    }

    HMENU m_hMenu { nullptr };
    HMENU GetSafeHmenu() const { return m_hMenu; }

    UINT GetMenuItemCount() const;
    // 0 for a separator, (UINT)-1 for a pop-up.
    UINT GetMenuItemID(int nPos) const;
    // MF_BYPOSITION | MF_ENABLED or MF_GRAYED; returns what the item was.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    // MF_BYPOSITION | MF_CHECKED or MF_UNCHECKED.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    // MF_BYPOSITION | MF_STRING: the item at nPosition gets command
    // nIDNewItem and a new text.
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem);
};
