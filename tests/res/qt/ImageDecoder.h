#pragma once

// The resource tests see the images as their backend draws them: here the Qt
// backend's images, which carry the core decoder's pixels.

#include "framework/qt/ResourceImages.h"

inline int Alpha(QRgb argb) { return qAlpha(argb); }
