#include "framework/qt/ResourceImages.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <tuple>

namespace {

void PutU16(QByteArray& out, std::uint32_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(QByteArray& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

void PutBytes(QByteArray& out, ResourceBytes data)
{
    out.append(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

QImage FromData(const QByteArray& bytes, const char* format)
{
    QImage image;
    if (!image.loadFromData(bytes, format))
        return {};
    return image;
}

} // namespace

bool IsPng(ResourceBytes data)
{
    static constexpr std::array<std::uint8_t, 8> kSignature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    return data.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), data.begin());
}

QImage DecodeBitmap(ResourceBytes data)
{
    // The reader wants a whole .bmp file: the resource lacks only its file
    // header, whose one real field is where the pixels start.
    const auto dib = ParseDib(data);
    if (!dib)
        return {};
    QByteArray file;
    file.append("BM");
    PutU32(file, static_cast<std::uint32_t>(14 + data.size()));
    PutU32(file, 0);
    PutU32(file, static_cast<std::uint32_t>(14 + dib->pixelOffset));
    PutBytes(file, data.first(dib->pixelOffset + dib->pixels.size()));
    return FromData(file, "BMP");
}

QImage DecodeIconImage(ResourceBytes data)
{
    if (IsPng(data))
        return FromData(
            QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())), "PNG");
    // A bitmap image goes to Qt's icon reader as a one-image .ico file, which
    // applies the transparency mask and the alpha channel as an icon needs.
    const auto dib = ParseDib(data, true);
    if (!dib || dib->height < 0 || dib->width > 256 || dib->height > 256)
        return {};
    const std::size_t maskStride = (static_cast<std::size_t>(dib->width) + 31) / 32 * 4;
    if (data.size() - dib->pixelOffset - dib->pixels.size() < maskStride * static_cast<std::size_t>(dib->height))
        return {};
    QByteArray file;
    PutU16(file, 0);
    PutU16(file, 1);
    PutU16(file, 1);
    file.append(static_cast<char>(dib->width % 256));
    file.append(static_cast<char>(dib->height % 256));
    file.append(static_cast<char>(dib->bitCount < 8 ? 1u << dib->bitCount : 0u));
    file.append('\0');
    PutU16(file, 1);
    PutU16(file, dib->bitCount);
    PutU32(file, static_cast<std::uint32_t>(data.size()));
    PutU32(file, 22);
    PutBytes(file, data);
    const QImage image = FromData(file, "ICO");
    if (image.width() != dib->width || image.height() != dib->height)
        return {};
    return image;
}

QImage LoadBitmap(const CResourceFile& res, std::uint16_t id)
{
    const auto data = res.Find(ResType::kBitmap, id);
    return data ? DecodeBitmap(*data) : QImage();
}

std::vector<IconImage> LoadIconGroup(const CResourceFile& res, std::uint16_t id)
{
    const auto group = res.Find(ResType::kGroupIcon, id);
    const auto entries = group ? ParseIconGroup(*group) : std::nullopt;
    if (!entries)
        return {};
    std::vector<IconImage> images;
    for (const auto& entry : *entries) {
        const auto data = res.Find(ResType::kIcon, entry.iconId);
        if (!data)
            return {};
        IconImage image { entry, IsPng(*data), DecodeIconImage(*data) };
        if (image.image.isNull())
            return {};
        images.push_back(std::move(image));
    }
    return images;
}

QImage LoadIcon(const CResourceFile& res, std::uint16_t id, int size)
{
    const auto group = res.Find(ResType::kGroupIcon, id);
    const auto entries = group ? ParseIconGroup(*group) : std::nullopt;
    if (!entries || entries->empty())
        return {};
    // Ranks an entry: the right size first, then larger before smaller (scaling
    // down looks better than up), then closer sizes, then more colours.
    const auto rank = [size](const IconGroupEntry& e) {
        const bool exact = e.width == size;
        const bool larger = e.width > size;
        const int distance = larger ? e.width - size : size - e.width;
        return std::tuple(!exact, !larger, distance, -int { e.bitCount });
    };
    const auto best = std::min_element(entries->begin(), entries->end(),
        [&](const IconGroupEntry& a, const IconGroupEntry& b) { return rank(a) < rank(b); });
    const auto data = res.Find(ResType::kIcon, best->iconId);
    return data ? DecodeIconImage(*data) : QImage();
}
