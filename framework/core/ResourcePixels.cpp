#include "framework/ResourcePixels.h"

#include "framework/core/PngDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <tuple>

namespace {

constexpr int kMaxIconSide = 256;

std::uint32_t U32At(ResourceBytes data, std::size_t at)
{
    return data[at] | (std::uint32_t { data[at + 1] } << 8) | (std::uint32_t { data[at + 2] } << 16)
        | (std::uint32_t { data[at + 3] } << 24);
}

// One colour channel of a bit-field pixel, scaled to eight bits.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t bits = mask >> shift;
    const std::uint32_t v = (value & mask) >> shift;
    return bits >= 0xFF ? v >> (std::bit_width(bits) - 8) : (v * 0xFF + bits / 2) / bits;
}

struct BitFields {
    std::uint32_t red { 0 }, green { 0 }, blue { 0 };
};

// The masks of a bit-field bitmap follow the 40-byte header, or are its next
// fields in the longer headers; uncompressed 16-bit pixels are 5-5-5.
std::optional<BitFields> FieldsOf(const DibInfo& dib, ResourceBytes data)
{
    if (dib.compression == 3) {
        // A header of 41 to 51 bytes leaves the masks partly outside it.
        if (data.size() < 52 || (dib.headerSize > 40 && dib.headerSize < 52))
            return std::nullopt;
        return BitFields { U32At(data, 40), U32At(data, 44), U32At(data, 48) };
    }
    if (dib.bitCount == 16)
        return BitFields { 0x7C00, 0x03E0, 0x001F };
    return BitFields { 0xFF0000, 0x00FF00, 0x0000FF };
}

// Colour pixels of a DIB, with the fourth byte of 32-bit pixels as alpha.
ResourcePixels DecodeColours(const DibInfo& dib, ResourceBytes data, bool alpha)
{
    const int rows = dib.height < 0 ? -dib.height : dib.height;
    const auto found = FieldsOf(dib, data);
    if (!found)
        return {};
    const BitFields fields = *found;
    ResourcePixels image(dib.width, rows, alpha);
    for (int row = 0; row < rows; ++row) {
        // Bottom-up unless the height is negative.
        const int y = dib.height < 0 ? row : rows - 1 - row;
        const std::uint8_t* p = dib.pixels.data() + static_cast<std::size_t>(row) * dib.stride;
        for (int x = 0; x < dib.width; ++x) {
            std::uint32_t argb = 0;
            switch (dib.bitCount) {
            case 1:
            case 4:
            case 8: {
                const int bit = x * dib.bitCount;
                const unsigned index = (p[bit / 8] >> (8 - dib.bitCount - bit % 8)) & ((1u << dib.bitCount) - 1);
                // An index past a short palette is black, as Windows draws it.
                argb = 0xFF000000 | (index < dib.palette.size() ? dib.palette[index] : 0);
                break;
            }
            case 24: {
                const std::uint8_t* q = p + x * 3;
                argb = 0xFF000000 | (std::uint32_t { q[2] } << 16) | (std::uint32_t { q[1] } << 8) | q[0];
                break;
            }
            default: {
                const std::uint32_t v = dib.bitCount == 16
                    ? p[x * 2] | (std::uint32_t { p[x * 2 + 1] } << 8)
                    : U32At(dib.pixels, static_cast<std::size_t>(row) * dib.stride + x * 4u);
                const std::uint32_t a = alpha && dib.bitCount == 32 && dib.compression == 0 ? v >> 24 : 0xFF;
                argb = (a << 24) | (Channel(v, fields.red) << 16) | (Channel(v, fields.green) << 8)
                    | Channel(v, fields.blue);
                break;
            }
            }
            image.setPixel(x, y, argb);
        }
    }
    return image;
}

} // namespace

bool IsPngData(ResourceBytes data)
{
    static constexpr std::array<std::uint8_t, 8> kSignature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    return data.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), data.begin());
}

ResourcePixels DecodeBitmapPixels(ResourceBytes data)
{
    const auto dib = ParseDib(data);
    if (!dib)
        return {};
    return DecodeColours(*dib, data, false);
}

ResourcePixels DecodeIconPixels(ResourceBytes data)
{
    if (IsPngData(data))
        return DecodePng(data, kMaxIconSide);
    const auto dib = ParseDib(data, true);
    if (!dib || dib->width > kMaxIconSide || dib->height > kMaxIconSide)
        return {};
    const std::size_t maskStride = (static_cast<std::size_t>(dib->width) + 31) / 32 * 4;
    const std::size_t maskAt = dib->pixelOffset + dib->pixels.size();
    if (data.size() - maskAt < maskStride * static_cast<std::size_t>(dib->height))
        return {};
    ResourcePixels image = DecodeColours(*dib, data, true);
    if (image.isNull())
        return {};
    // A 32-bit image with any alpha at all is drawn by its alpha alone; every
    // other image by its mask, whose set bits are the transparent pixels.
    bool hasAlpha = false;
    for (int y = 0; y < image.height() && dib->bitCount == 32 && dib->compression == 0; ++y) {
        for (int x = 0; x < image.width(); ++x)
            hasAlpha = hasAlpha || (image.pixel(x, y) >> 24) != 0;
    }
    for (int row = 0; row < dib->height && !hasAlpha; ++row) {
        const int y = dib->height - 1 - row;
        const std::uint8_t* mask = data.data() + maskAt + static_cast<std::size_t>(row) * maskStride;
        for (int x = 0; x < dib->width; ++x) {
            const bool clear = (mask[x / 8] >> (7 - x % 8)) & 1;
            image.setPixel(x, y, (image.pixel(x, y) & 0xFFFFFF) | (clear ? 0 : 0xFF000000u));
        }
    }
    return image;
}

ResourcePixels LoadBitmapPixels(const CResourceFile& res, std::uint16_t id)
{
    const auto data = res.Find(ResType::kBitmap, id);
    return data ? DecodeBitmapPixels(*data) : ResourcePixels();
}

std::vector<IconPixels> LoadIconGroupPixels(const CResourceFile& res, std::uint16_t id)
{
    const auto group = res.Find(ResType::kGroupIcon, id);
    const auto entries = group ? ParseIconGroup(*group) : std::nullopt;
    if (!entries)
        return {};
    std::vector<IconPixels> images;
    for (const auto& entry : *entries) {
        const auto data = res.Find(ResType::kIcon, entry.iconId);
        if (!data)
            return {};
        IconPixels image { entry, IsPngData(*data), DecodeIconPixels(*data) };
        if (image.image.isNull())
            return {};
        images.push_back(std::move(image));
    }
    return images;
}

const IconGroupEntry* BestIconEntry(const std::vector<IconGroupEntry>& entries, int size)
{
    if (entries.empty())
        return nullptr;
    // The right size first, then larger before smaller (scaling down looks
    // better than up), then closer sizes, then more colours.
    const auto rank = [size](const IconGroupEntry& e) {
        const bool exact = e.width == size;
        const bool larger = e.width > size;
        const int distance = larger ? e.width - size : size - e.width;
        return std::tuple(!exact, !larger, distance, -int { e.bitCount });
    };
    return &*std::min_element(entries.begin(), entries.end(),
        [&](const IconGroupEntry& a, const IconGroupEntry& b) { return rank(a) < rank(b); });
}

ResourcePixels LoadIconPixels(const CResourceFile& res, std::uint16_t id, int size)
{
    const auto group = res.Find(ResType::kGroupIcon, id);
    const auto entries = group ? ParseIconGroup(*group) : std::nullopt;
    const IconGroupEntry* best = entries ? BestIconEntry(*entries, size) : nullptr;
    if (!best)
        return {};
    const auto data = res.Find(ResType::kIcon, best->iconId);
    return data ? DecodeIconPixels(*data) : ResourcePixels();
}
