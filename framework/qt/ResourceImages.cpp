#include "framework/qt/ResourceImages.h"

#include <cstring>

QImage ImageOf(const ResourcePixels& pixels)
{
    if (pixels.isNull())
        return {};
    // Straight ARGB32 is the core's own layout: 0xAARRGGBB words, rows from the
    // top. Not premultiplied here, or partly clear pixels would come out darker.
    QImage image(
        pixels.width(), pixels.height(), pixels.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width()) * sizeof(std::uint32_t);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(image.scanLine(y), pixels.row(y), rowBytes);
    return image;
}

QImage DecodeBitmap(ResourceBytes data) { return ImageOf(DecodeBitmapPixels(data)); }

QImage DecodeIconImage(ResourceBytes data) { return ImageOf(DecodeIconPixels(data)); }

QImage LoadBitmap(const CResourceFile& res, std::uint16_t id) { return ImageOf(LoadBitmapPixels(res, id)); }

std::vector<IconImage> LoadIconGroup(const CResourceFile& res, std::uint16_t id)
{
    std::vector<IconImage> images;
    for (IconPixels& decoded : LoadIconGroupPixels(res, id)) {
        IconImage image { decoded.entry, decoded.png, ImageOf(decoded.image) };
        // Only an image too large to allocate can fail here.
        if (image.image.isNull())
            return {};
        images.push_back(std::move(image));
    }
    return images;
}

QImage LoadIcon(const CResourceFile& res, std::uint16_t id, int size) { return ImageOf(LoadIconPixels(res, id, size)); }
