#pragma once

// A command update for a Qt tool button: enabling and the check
// mark go straight to the widget. Internal to the framework.

#include "framework/CmdUI.h"

namespace afx {

template <class Item> class QtCmdUI final : public CCmdUI {
public:
    explicit QtCmdUI(Item* item)
        : m_item { item }
    {
    }
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        m_item->setEnabled(bOn != FALSE);
    }
    void SetCheck(int nCheck) override
    {
        m_item->setCheckable(true);
        m_item->setChecked(nCheck != 0);
    }

private:
    Item* m_item;
};

} // namespace afx
