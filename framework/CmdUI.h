#pragma once

#include "framework/AfxTypes.h"

class CCmdTarget;
class CMenu;

// One user-interface item (menu item, toolbar button, status pane) asking the
// command targets how it should look. Bars and menus derive from it and apply
// what the update handlers set.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetText(LPCTSTR lpszText);

    // Offers the update request to pTarget; without a handler, the item is
    // enabled exactly when some target has a command handler for it (if
    // bDisableIfNoHandler).
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

    UINT m_nID { 0 };
    UINT m_nIndex { 0 };
    // A menu item's update: the item at m_nIndex of this menu shows the result.
    CMenu* m_pMenu { nullptr };
    BOOL m_bEnableChanged { FALSE };
    BOOL m_bContinueRouting { FALSE };
};
