#pragma once

// Pixels of bitmap and icon resources, decoded without any window system, so
// that every platform reads the images the same way: uncompressed and
// bit-field bitmaps, icon images with their transparency mask or alpha
// channel, and PNG icon images (8 bits a sample, truecolour or grey, with or
// without alpha, not interlaced).

#include "framework/ResourceFile.h"

#include <cstdint>
#include <vector>

// Rows from the top, each pixel 0xAARRGGBB, not premultiplied.
class ResourcePixels {
public:
    ResourcePixels() = default;
    ResourcePixels(int width, int height, bool alpha)
        : m_width(width)
        , m_height(height)
        , m_alpha(alpha)
        , m_argb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    {
    }

    bool isNull() const { return m_argb.empty(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Whether any of the image may be transparent: icons have a mask, bitmaps none.
    bool hasAlphaChannel() const { return m_alpha; }
    std::uint32_t pixel(int x, int y) const { return m_argb[Index(x, y)]; }
    // The `width()` pixels of row y, left to right.
    const std::uint32_t* row(int y) const { return m_argb.data() + Index(0, y); }
    void setPixel(int x, int y, std::uint32_t argb) { m_argb[Index(x, y)] = argb; }

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    }

    int m_width { 0 };
    int m_height { 0 };
    bool m_alpha { false };
    std::vector<std::uint32_t> m_argb;
};

// A bitmap resource; null when the data is malformed. The fourth byte of a
// 32-bit pixel is unused in a bitmap, so every pixel comes out opaque.
ResourcePixels DecodeBitmapPixels(ResourceBytes data);

// One icon image resource: a PNG stream, or a bitmap followed by its mask.
// Null when the data is malformed or larger than the 256 pixels an icon has.
ResourcePixels DecodeIconPixels(ResourceBytes data);

bool IsPngData(ResourceBytes data);

struct IconPixels {
    IconGroupEntry entry;
    bool png { false };
    ResourcePixels image;
};

// The bitmap resource of that id; null when it is missing or malformed.
ResourcePixels LoadBitmapPixels(const CResourceFile& res, std::uint16_t id);

// Every image of an icon group in the group's order; empty when the group
// or any of its images is missing or malformed.
std::vector<IconPixels> LoadIconGroupPixels(const CResourceFile& res, std::uint16_t id);

// The entry of the group to show at `size` pixels square: the one of that size
// with the most colours; failing that the smallest larger one, failing that
// the largest. Null when the group is empty.
const IconGroupEntry* BestIconEntry(const std::vector<IconGroupEntry>& entries, int size);

// The image BestIconEntry picks, decoded; null when there is none or it is malformed.
ResourcePixels LoadIconPixels(const CResourceFile& res, std::uint16_t id, int size);
