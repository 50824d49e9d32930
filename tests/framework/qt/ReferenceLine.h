#pragma once

// The line pixels as the framework first computed them: each pixel's minor
// coordinate divided out on its own in 128 bits and the inside run found by
// bisection. Slow and plainly right; the pictures drawn straight are held to it.

#include <QPoint>
#include <QPolygon>
#include <QRect>

QPolygon ReferenceLinePixels(const QRect& bounds, QPoint p0, QPoint p1);
