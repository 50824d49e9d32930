#include "framework/Menu.h"

#include "framework/core/backend/Frame.h"

UINT CMenu::GetMenuItemCount() const { return m_hMenu != nullptr ? afx::backend::MenuItemCount(m_hMenu) : 0; }

UINT CMenu::GetMenuItemID(int nPos) const
{
    if (m_hMenu == nullptr || nPos < 0 || static_cast<UINT>(nPos) >= GetMenuItemCount())
        return static_cast<UINT>(-1);
    return afx::backend::MenuItemID(m_hMenu, static_cast<UINT>(nPos));
}

// Only positions: a command id may stand at several places of a menu, and the
// command updates know where they are.
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    if (m_hMenu == nullptr || !(nEnable & MF_BYPOSITION) || nIDEnableItem >= GetMenuItemCount())
        return static_cast<UINT>(-1);
    afx::backend::EnableMenuItem(m_hMenu, nIDEnableItem, !(nEnable & MF_GRAYED));
    return 0;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    if (m_hMenu == nullptr || !(nCheck & MF_BYPOSITION) || nIDCheckItem >= GetMenuItemCount())
        return static_cast<UINT>(-1);
    afx::backend::CheckMenuItem(m_hMenu, nIDCheckItem, (nCheck & MF_CHECKED) != 0);
    return 0;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (m_hMenu == nullptr || !(nFlags & MF_BYPOSITION) || nPosition >= GetMenuItemCount() || lpszNewItem == nullptr
        || GetMenuItemID(static_cast<int>(nPosition)) != nIDNewItem)
        return FALSE;
    afx::backend::SetMenuItemText(m_hMenu, nPosition, lpszNewItem);
    return TRUE;
}
