#pragma once

// The mouse messages that the window system's events make at a view, logged on
// their way in, each with the rebuilds, vertex searches and redraws that the
// view ran while handling it (from tests/view/CallCounts.h). An event that
// reaches the view's widget outside its client area becomes no message and
// must run nothing; it is logged with id 0.

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include <utility>
#include <vector>

#include "framework/qt/QtBridge.h"
#include "tests/view/CallCounts.h"
#include "tests/view/EditingModel.h"
#include "tests/view/PointerFuzzDriver.h"

class MessageLog : public QObject {
public:
    MessageLog(QWidget* widget, const CWnd& view)
        : m_widget { widget }
        , m_view { view }
    {
        widget->installEventFilter(this);
    }
    ~MessageLog() override { m_widget->removeEventFilter(this); }

    // What arrived since the last call, the last entry's counts included.
    std::vector<LoggedMessage> Take()
    {
        Close();
        return std::exchange(m_log, {});
    }

    // What ran since the last call with no event before it: the handling of
    // messages sent to the view straight, not through the window system.
    CallCounts TakeUnattributed()
    {
        Close();
        return std::exchange(m_unattributed, {});
    }

    // The messages alone.
    static std::vector<Message> Messages(const std::vector<LoggedMessage>& log)
    {
        std::vector<Message> messages;
        for (const LoggedMessage& entry : log) {
            if (entry.message.id != 0)
                messages.push_back(entry.message);
        }
        return messages;
    }

protected:
    // Runs before the view handles the event: what ran since the last one
    // belongs to the entry before it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget)
            return false;
        const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
        if (mouse == nullptr)
            return false;
        const bool left = mouse->button() == Qt::LeftButton;
        const bool right = mouse->button() == Qt::RightButton;
        UINT id = 0;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            id = left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0;
            break;
        case QEvent::MouseButtonRelease:
            id = left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0;
            break;
        case QEvent::MouseButtonDblClick:
            id = left ? WM_LBUTTONDBLCLK : right ? WM_RBUTTONDBLCLK : 0;
            break;
        case QEvent::MouseMove:
            id = WM_MOUSEMOVE;
            break;
        default:
            return false;
        }
        Close();
        CRect client;
        m_view.GetClientRect(&client);
        const QPoint origin
            = AfxClientToWindow(m_view, { 0, 0 }) - m_widget->mapTo(m_widget->window(), QPoint { 0, 0 });
        const QPoint c = mouse->position().toPoint() - origin;
        const bool inClient = c.x() >= 0 && c.y() >= 0 && c.x() < client.Width() && c.y() < client.Height();
        m_log.push_back({ { inClient ? id : 0, CPoint { c.x(), c.y() } }, {} });
        return false;
    }

private:
    void Close()
    {
        const CallCounts ran = TakeCallCounts();
        CallCounts& to = m_log.empty() ? m_unattributed : m_log.back().ran;
        to.compute += ran.compute;
        to.findVertices += ran.findVertices;
        to.redraws += ran.redraws;
    }

    QWidget* m_widget;
    const CWnd& m_view;
    std::vector<LoggedMessage> m_log;
    CallCounts m_unattributed;
};
