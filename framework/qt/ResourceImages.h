#pragma once

// Pixels of bitmap and icon resources as images Qt can show. The core's
// decoder reads them, the one the Windows build draws with too, so that both
// builds show exactly the pixels the file holds; Qt only carries them.

#include "framework/ResourceFile.h"
#include "framework/ResourcePixels.h"

#include <QImage>

#include <cstdint>
#include <vector>

// The decoded pixels, straight alpha as they are: ARGB32 where the image may
// be transparent, RGB32 where it is opaque. Null for null pixels.
QImage ImageOf(const ResourcePixels& pixels);

// A bitmap resource (a device-independent bitmap without its file header).
// A null image when the data is malformed.
QImage DecodeBitmap(ResourceBytes data);

// One icon image resource: a PNG stream, or a bitmap with its transparency mask.
// A null image when the data is malformed.
QImage DecodeIconImage(ResourceBytes data);

struct IconImage {
    IconGroupEntry entry;
    bool png { false };
    QImage image;
};

// The bitmap resource of that id; null when it is missing or malformed.
QImage LoadBitmap(const CResourceFile& res, std::uint16_t id);

// Every image of an icon group in the group's order; empty when the group
// or any of its images is missing or malformed.
std::vector<IconImage> LoadIconGroup(const CResourceFile& res, std::uint16_t id);

// The group's image of `size` pixels square with the most colours; failing
// that the smallest larger one, failing that the largest. Null when none decodes.
QImage LoadIcon(const CResourceFile& res, std::uint16_t id, int size);
