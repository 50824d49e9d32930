#pragma once

// Pixels of bitmap and icon resources, decoded by Qt's image readers.

#include "framework/ResourceFormats.h"

#include <QImage>

// A bitmap resource (a device-independent bitmap without its file header).
// A null image when the data is malformed.
QImage DecodeBitmap(ResourceBytes data);

// One icon image resource: a PNG stream, or a bitmap with its transparency mask.
// A null image when the data is malformed.
QImage DecodeIconImage(ResourceBytes data);

bool IsPng(ResourceBytes data);
