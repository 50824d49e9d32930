#pragma once

// The image decoders the fuzzer drives: the core's own, the only one in a
// build without Qt.

#include "framework/ResourcePixels.h"

inline void DecodeImages(ResourceBytes bytes)
{
    (void)DecodeBitmapPixels(bytes);
    (void)DecodeIconPixels(bytes);
}

inline void LoadImages(const CResourceFile& file, std::uint16_t id)
{
    (void)LoadBitmapPixels(file, id);
    (void)LoadIconGroupPixels(file, id);
    for (int iconSize : { 16, 32, 48 }) {
        (void)LoadIconPixels(file, id, iconSize);
    }
}
