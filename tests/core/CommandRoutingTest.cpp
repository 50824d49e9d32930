// Commands and their update requests through message maps, with no window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CmdTarget.h"
#include "framework/CmdUI.h"

namespace {

constexpr UINT kOpen = 100;
constexpr UINT kSave = 101;
constexpr UINT kRangeFirst = 200;
constexpr UINT kRangeLast = 209;
constexpr UINT kUnhandled = 300;

class CBase : public CCmdTarget {
public:
    std::vector<std::string> log;

protected:
    afx_msg void OnOpen() { log.push_back("base open"); }
    afx_msg void OnSave() { log.push_back("base save"); }
    afx_msg void OnUpdateSave(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(FALSE);
        log.push_back("base update save");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBase, CCmdTarget)
    ON_COMMAND(kOpen, OnOpen)
    ON_COMMAND(kSave, OnSave)
    ON_UPDATE_COMMAND_UI(kSave, OnUpdateSave)
END_MESSAGE_MAP();

class CDerived : public CBase {
public:
    BOOL m_takeRange { TRUE };

protected:
    afx_msg void OnOpenDerived() { log.push_back("derived open"); }
    afx_msg BOOL OnRange(UINT id)
    {
        log.push_back("range " + std::to_string(id));
        return m_takeRange;
    }
    afx_msg void OnUpdateOpen(CCmdUI* pCmdUI)
    {
        log.push_back("derived update open");
        pCmdUI->m_bContinueRouting = TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerived, CBase)
    ON_COMMAND(kOpen, OnOpenDerived) { WM_COMMAND, CN_COMMAND, kRangeFirst, kRangeLast,
        &afx::Call_cmd_ex<ThisClass, afx::Exact<BOOL, UINT>(&ThisClass::OnRange)> },
        ON_UPDATE_COMMAND_UI(kOpen, OnUpdateOpen)
END_MESSAGE_MAP();

// Records what an item was told, as a menu item would show it.
class CRecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        enabled = bOn;
    }
    int enabled { -1 };
};

} // namespace

TEST(CommandRouting, TheMostDerivedMapTakesACommandFirst)
{
    struct Case {
        UINT id;
        BOOL handled;
        std::vector<std::string> log;
    } cases[] = {
        { kOpen, TRUE, { "derived open" } },
        { kSave, TRUE, { "base save" } },
        { kRangeFirst, TRUE, { "range 200" } },
        { kRangeLast, TRUE, { "range 209" } },
        { kRangeLast + 1, FALSE, {} },
        { kUnhandled, FALSE, {} },
    };
    for (const Case& c : cases) {
        CDerived target;
        EXPECT_EQ(target.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr), c.handled) << c.id;
        EXPECT_EQ(target.log, c.log) << c.id;
    }
}

TEST(CommandRouting, AnExtendedHandlerThatDeclinesLetsTheSearchGoOn)
{
    CDerived target;
    target.m_takeRange = FALSE;
    EXPECT_FALSE(target.OnCmdMsg(kRangeFirst + 3, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(target.log, std::vector<std::string> { "range 203" });
}

TEST(CommandRouting, HandlerInfoReportsTheHandlerWithoutCallingIt)
{
    CDerived target;
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(target.OnCmdMsg(kSave, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &target);
    EXPECT_NE(info.pmf, nullptr);
    EXPECT_TRUE(target.log.empty());
    EXPECT_FALSE(target.OnCmdMsg(kUnhandled, CN_COMMAND, nullptr, &info));
}

TEST(CommandRouting, UpdateRequestsFollowTheirHandlersAndTheFallback)
{
    struct Case {
        UINT id;
        BOOL disableIfNoHandler;
        BOOL handled;
        int enabled; // -1: Enable never called
        std::vector<std::string> log;
    } cases[] = {
        // An update handler decides, and stops the routing.
        { kSave, TRUE, TRUE, FALSE, { "base update save" } },
        // One that asks for more routing leaves the item to the fallback: a
        // command handler exists, so the item is enabled.
        { kOpen, TRUE, FALSE, TRUE, { "derived update open" } },
        // No handler of any kind disables the item, unless the caller says not to.
        { kUnhandled, TRUE, FALSE, FALSE, {} },
        { kUnhandled, FALSE, FALSE, -1, {} },
        // A command handler alone enables the item.
        { kRangeFirst + 1, TRUE, FALSE, TRUE, {} },
    };
    for (const Case& c : cases) {
        CDerived target;
        CRecordingCmdUI ui;
        ui.m_nID = c.id;
        EXPECT_EQ(ui.DoUpdate(&target, c.disableIfNoHandler), c.handled) << c.id;
        EXPECT_EQ(ui.enabled, c.enabled) << c.id;
        EXPECT_EQ(target.log, c.log) << c.id;
    }
}
