#pragma once

// What the Qt-side shell tests read and send of the pointer on the offscreen
// platform, shared by the behaviour suite's driver and the desktop tests.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace qtshell {

// A left-button event at a screen point, sent straight to a widget.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButtons held)
{
    QMouseEvent event { type, w->mapFromGlobal(global), global, Qt::LeftButton, held, Qt::NoModifier };
    QApplication::sendEvent(w, &event);
}

// The visible outline that follows a dragged bar, if one shows.
inline QWidget* DragOutline()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() == Qt::ToolTip && w->testAttribute(Qt::WA_TransparentForMouseEvents))
            return w;
    }
    return nullptr;
}

} // namespace qtshell
