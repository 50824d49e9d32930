// A frame whose creation handler fails is destroyed and deleted by the
// framework, and LoadFrame reports it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "framework/Afxext.h"
#include "res/resource.h"

namespace {

class CFrameWithoutToolBar : public CFrameWnd {
public:
    explicit CFrameWithoutToolBar(bool& deleted)
        : m_deleted { deleted }
    {
    }
    ~CFrameWithoutToolBar() override { m_deleted = true; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        // No toolbar resource has this id.
        if (!m_toolBar.CreateEx(this) || !m_toolBar.LoadToolBar(999))
            return -1;
        return 0;
    }

    DECLARE_MESSAGE_MAP()

private:
    bool& m_deleted;
    CToolBar m_toolBar;
};

BEGIN_MESSAGE_MAP(CFrameWithoutToolBar, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

} // namespace

TEST(FrameCreation, MissingToolBarResourceMeansNoFrameAtAll)
{
    bool deleted = false;
    auto* frame = new CFrameWithoutToolBar { deleted };
    EXPECT_FALSE(frame->LoadFrame(IDR_FRAME));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(deleted);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible());
}
