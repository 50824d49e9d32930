#pragma once

// Inside the framework only: the classic look that bars and dialogs share.

#include <QPainter>
#include <QRect>

namespace afx {

// The face colour of bars, buttons and dialogs.
QColor FaceColour();
// A one-pixel sunken (or raised) frame just inside r.
void DrawEdge3d(QPainter& painter, QRect r, bool sunken);

} // namespace afx
