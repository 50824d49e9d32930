// The program's own routing: a command that the main frame and the
// application both answer goes to the frame, for the command and for its
// update request, with the canvas view offered it first.

#include <QApplication>

#include "AppFixture.h"
#include "app/MainFrame.h"
#include "res/resource.h"

namespace {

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
END_MESSAGE_MAP()

struct CItem : CCmdUI {
    BOOL enabled { -1 };
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        enabled = bOn;
    }
};

} // namespace

TEST(MainFrameRouting, FramesMapAnswersACommandTheApplicationAlsoMaps)
{
    auto* frame = new CFrameAnsweringAbout;
    ASSERT_TRUE(frame->LoadFrame(IDR_FRAME));
    // Should the application's About run instead, its box is closed again.
    WhenModal closer { [](QWidget* dialog) { dialog->close(); } };
    frame->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_EQ(frame->commands, 1);
    EXPECT_FALSE(closer.Seen()) << "the application's About box opened";

    CItem item;
    item.m_nID = ID_APP_ABOUT;
    EXPECT_TRUE(item.DoUpdate(frame, TRUE));
    EXPECT_EQ(frame->updates, 1);
    EXPECT_EQ(item.enabled, FALSE);

    // Exit is the application's alone: the routing reaches it past the view
    // and the frame.
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(frame->OnCmdMsg(ID_APP_EXIT, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, AfxGetApp());
    frame->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
