#pragma once

// The resource tests see the images through the decoder their backend draws
// with: here the core's own, under the names the tests use for every backend.

#include "framework/ResourcePixels.h"

using IconImage = IconPixels;

inline ResourcePixels DecodeBitmap(ResourceBytes data) { return DecodeBitmapPixels(data); }
inline ResourcePixels DecodeIconImage(ResourceBytes data) { return DecodeIconPixels(data); }
inline ResourcePixels LoadBitmap(const CResourceFile& res, std::uint16_t id) { return LoadBitmapPixels(res, id); }
inline std::vector<IconImage> LoadIconGroup(const CResourceFile& res, std::uint16_t id)
{
    return LoadIconGroupPixels(res, id);
}
inline ResourcePixels LoadIcon(const CResourceFile& res, std::uint16_t id, int size)
{
    return LoadIconPixels(res, id, size);
}
inline int Alpha(std::uint32_t argb) { return static_cast<int>(argb >> 24); }
