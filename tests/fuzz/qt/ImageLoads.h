#pragma once

// The image decoders the fuzzer drives: the core's own, and Qt's, which the
// Qt build draws with.

#include "framework/ResourcePixels.h"
#include "framework/qt/ResourceImages.h"

inline void DecodeImages(ResourceBytes bytes)
{
    (void)DecodeBitmapPixels(bytes);
    (void)DecodeIconPixels(bytes);
    (void)DecodeBitmap(bytes);
    (void)DecodeIconImage(bytes);
}

inline void LoadImages(const CResourceFile& file, std::uint16_t id)
{
    (void)LoadBitmapPixels(file, id);
    (void)LoadIconGroupPixels(file, id);
    (void)LoadBitmap(file, id);
    (void)LoadIconGroup(file, id);
    for (int iconSize : { 16, 32, 48 }) {
        (void)LoadIconPixels(file, id, iconSize);
        (void)LoadIcon(file, id, iconSize);
    }
}
