#pragma once

// The running program inside the test process: InitInstance as the entry point
// calls it, the frame it made, and ways to reach the frame's parts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/TesseloApp.h"
#include "framework/Afxext.h"
#include "framework/qt/QtBridge.h"
#include "framework/TestHooks.h"

// Runs the event loop (idle included, unlike processEvents) for a while.
inline void RunLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Calls `act` with the first modal window to appear while the caller blocks
// in a modal loop of its own; after five seconds closes whatever is modal, so
// that a test fails instead of hanging.
class WhenModal {
public:
    explicit WhenModal(std::function<void(QWidget*)> act)
        : m_act { std::move(act) }
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    bool Seen() const { return m_seen; }

private:
    void Tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (++m_ticks > 250) {
            m_timer.stop();
            if (modal != nullptr)
                modal->close();
            ADD_FAILURE() << "the modal window was not closed";
            return;
        }
        if (modal == nullptr || m_seen || !modal->isVisible())
            return;
        m_seen = true;
        m_act(modal);
    }

    std::function<void(QWidget*)> m_act;
    QTimer m_timer;
    int m_ticks { 0 };
    bool m_seen { false };
};

class AppFixture : public testing::Test {
protected:
    void SetUp() override
    {
        AfxTestHookFailOleInit(false);
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CFrameWnd*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        window = AfxWidgetOf(*frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        RunLoopFor(30);
    }

    void TearDown() override
    {
        if (theApp.m_pMainWnd != nullptr)
            theApp.m_pMainWnd->DestroyWindow();
        theApp.ExitInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CToolBar* ToolBar() const { return dynamic_cast<CToolBar*>(frame->GetControlBar(AFX_IDW_TOOLBAR)); }
    CStatusBar* StatusBar() const { return dynamic_cast<CStatusBar*>(frame->GetControlBar(AFX_IDW_STATUS_BAR)); }
    CWnd* View() const { return frame->GetDlgItem(AFX_IDW_PANE_FIRST); }
    QMenuBar* MenuBar() const { return window->findChild<QMenuBar*>(); }
    QMenu* Menu(int index) const { return MenuBar()->actions().at(index)->menu(); }

    QAction* Item(UINT id) const
    {
        for (QAction* top : MenuBar()->actions()) {
            for (QAction* action : top->menu()->actions()) {
                if (action->data().isValid() && action->data().toUInt() == id)
                    return action;
            }
        }
        return nullptr;
    }

    // Opens the pop-up that holds the item, as the user does, so that the
    // frame updates its items.
    QMenu* OpenMenuOf(UINT id) const
    {
        QAction* action = Item(id);
        for (QAction* top : MenuBar()->actions()) {
            if (top->menu()->actions().contains(action)) {
                top->menu()->popup(window->mapToGlobal(QPoint { 10, 10 }));
                EXPECT_TRUE(QTest::qWaitForWindowExposed(top->menu()));
                return top->menu();
            }
        }
        return nullptr;
    }

    QString PaneText(int index) const { return QString::fromStdString(StatusBar()->GetPaneText(index)); }

    QRect Geometry(const CWnd& wnd) const { return AfxWidgetOf(wnd)->geometry(); }

    // What the toolbar is dragged by, as the widget that takes the press and
    // the point on the screen: the middle of its gripper while it is docked,
    // of its small frame's caption (the band above the bar) while it floats.
    struct Handle {
        QWidget* widget;
        QPoint global;
    };
    Handle HandleOf(CToolBar& bar) const
    {
        QWidget* w = AfxWidgetOf(bar);
        if (!bar.IsFloating()) {
            const CRect grip = bar.GetGripperRect();
            return { w, w->mapToGlobal(QPoint { grip.left + grip.Width() / 2, grip.top + grip.Height() / 2 }) };
        }
        const QPoint top = w->mapToGlobal(QPoint { w->width() / 2, 0 });
        return { w->window(), QPoint { top.x(), (w->window()->geometry().top() + top.y()) / 2 } };
    }

    CFrameWnd* frame { nullptr };
    QWidget* window { nullptr };
};
