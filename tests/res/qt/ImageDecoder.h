#pragma once

// The resource tests see the images through the decoder their backend draws
// with: here Qt's image readers.

#include "framework/qt/ResourceImages.h"

inline int Alpha(QRgb argb) { return qAlpha(argb); }
