// The core's own image decoder on small hand-made images: exact pixels for
// each form it reads, and a clean refusal of whatever breaks a PNG stream.
// The compiled icons and bitmaps go through it in the other resource tests, and
// images Qt writes against Qt's own readers in the Qt build.

#include "framework/ResourcePixels.h"
#include "res/resource.h"
#include "ResBlob.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Bitmaps and icon images.

ResBlob Dib(std::int32_t width, std::int32_t height, unsigned bits, std::uint32_t compression = 0,
    std::uint32_t coloursUsed = 0)
{
    ResBlob dib;
    dib.U32(40).U32(static_cast<std::uint32_t>(width)).U32(static_cast<std::uint32_t>(height)).U16(1).U16(bits);
    dib.U32(compression).U32(0).U32(0).U32(0).U32(coloursUsed).U32(0);
    return dib;
}

std::vector<std::uint32_t> PixelsOf(const ResourcePixels& image)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(image.pixel(x, y));
    }
    return pixels;
}

TEST(ResourcePixels, BitmapsOfEveryDepthGiveTheirOpaqueColoursTopRowFirst)
{
    struct Case {
        const char* what;
        ResBlob dib;
        int width;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        { "1 bit, bottom-up", Dib(3, 2, 1).U32(0x000000).U32(0xFFFFFF).U32(0x40).U32(0xA0), 3,
            { 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000 } },
        { "4 bits, top-down",
            Dib(2, -1, 4).U32(0x112233).U32(0x445566).Append(std::vector<std::uint8_t>(56, 0)).U32(0x01), 2,
            { 0xFF112233, 0xFF445566 } },
        // An index past the palette it gives is black.
        { "8 bits, short palette", Dib(2, 1, 8, 0, 2).U32(0x112233).U32(0x445566).U8(1).U8(5).U16(0), 2,
            { 0xFF445566, 0xFF000000 } },
        { "16 bits, 5-5-5", Dib(2, 1, 16).U16(0x7C00).U16(0x001F), 2, { 0xFFFF0000, 0xFF0000FF } },
        { "16 bits, 5-6-5 fields", Dib(2, 1, 16, 3).U32(0xF800).U32(0x07E0).U32(0x001F).U16(0x07E0).U16(0x0400), 2,
            { 0xFF00FF00, 0xFF008200 } },
        { "24 bits", Dib(1, 1, 24).U8(0x33).U8(0x22).U8(0x11).U8(0), 1, { 0xFF112233 } },
        // The fourth byte of a bitmap's pixel is unused: no alpha.
        { "32 bits", Dib(2, 1, 32).U32(0x00ABCDEF).U32(0x80123456), 2, { 0xFFABCDEF, 0xFF123456 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ResourcePixels image = DecodeBitmapPixels(c.dib.Span());
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), c.width);
        EXPECT_FALSE(image.hasAlphaChannel());
        EXPECT_EQ(PixelsOf(image), c.expected);
    }
    // Masks reaching past a header that is too short to hold them.
    ResBlob shortHeader;
    shortHeader.U32(44).U32(1).U32(1).U16(1).U16(32).U32(3).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0xFF0000).U32(0);
    EXPECT_TRUE(DecodeBitmapPixels(shortHeader.Span()).isNull());
}

TEST(ResourcePixels, IconImagesAreClearWhereTheMaskIsSetUnlessTheyCarryAlpha)
{
    // 2 x 2 pixels, the header's height counting the mask too; the mask's rows
    // are bottom-up like the colours', the bottom-left pixel clear.
    const std::vector<std::uint8_t> mask { 0x80, 0, 0, 0, 0, 0, 0, 0 };
    struct Case {
        const char* what;
        ResBlob dib;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        { "4 bits",
            Dib(2, 4, 4)
                .U32(0x0000FF)
                .U32(0xFF0000)
                .Append(std::vector<std::uint8_t>(56, 0))
                .U32(0x10)
                .U32(0x01)
                .Append(mask),
            { 0xFF0000FF, 0xFFFF0000, 0x00FF0000, 0xFF0000FF } },
        { "32 bits, no alpha at all", Dib(2, 4, 32).U32(1).U32(2).U32(3).U32(4).Append(mask),
            { 0xFF000003, 0xFF000004, 0x00000001, 0xFF000002 } },
        { "32 bits with alpha", Dib(2, 4, 32).U32(0x10000001).U32(0xFF000002).U32(0).U32(0x80000004).Append(mask),
            { 0x00000000, 0x80000004, 0x10000001, 0xFF000002 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ResourcePixels image = DecodeIconPixels(c.dib.Span());
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(PixelsOf(image), c.expected);
        const auto cut = c.dib.Span().first(c.dib.bytes.size() - 1);
        EXPECT_TRUE(DecodeIconPixels(cut).isNull()) << "a mask row short";
    }
    EXPECT_TRUE(DecodeIconPixels(Dib(257, 2, 32).Append(std::vector<std::uint8_t>(257 * 4 + 36, 0)).Span()).isNull());
}

// ---------------------------------------------------------------------------
// PNG.

void BigEndian(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& body)
{
    BigEndian(png, static_cast<std::uint32_t>(body.size()));
    const std::size_t at = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    BigEndian(png, Crc32(png.data() + at, png.size() - at));
}

struct PngForm {
    std::uint32_t width { 2 }, height { 2 };
    std::uint8_t depth { 8 }, colour { 6 }, interlace { 0 };
    std::uint32_t adlerDamage { 0 };
    bool critical { false }; // an unknown chunk the reader must understand
};

// The rows (each its filter byte, then the samples) in one stored deflate block.
std::vector<std::uint8_t> Png(const std::vector<std::uint8_t>& rows, const PngForm& form = {})
{
    std::vector<std::uint8_t> png { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<std::uint8_t> header;
    BigEndian(header, form.width);
    BigEndian(header, form.height);
    header.insert(header.end(), { form.depth, form.colour, 0, 0, form.interlace });
    Chunk(png, "IHDR", header);
    if (form.critical)
        Chunk(png, "ZZZZ", {});

    std::vector<std::uint8_t> zlib { 0x78, 0x01, 0x01 };
    const auto n = static_cast<std::uint16_t>(rows.size());
    zlib.insert(zlib.end(), { std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t(~n >> 8) });
    zlib.insert(zlib.end(), rows.begin(), rows.end());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : rows) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    BigEndian(zlib, ((b << 16) | a) ^ form.adlerDamage);
    // Split in two, as writers do with long streams.
    Chunk(png, "IDAT", { zlib.begin(), zlib.begin() + 4 });
    Chunk(png, "IDAT", { zlib.begin() + 4, zlib.end() });
    Chunk(png, "IEND", {});
    return png;
}

// The second pixel of the first row is stored as the difference from the first
// (sub), the second row as the difference from the first row (up).
const std::vector<std::uint8_t> kRows { 1, 10, 20, 30, 40, 40, 40, 40, 40, 2, 1, 1, 1, 1, 2, 2, 2, 2 };

TEST(ResourcePixels, PngRowsAreUnfilteredIntoStraightAlpha)
{
    const ResourcePixels image = DecodeIconPixels(Png(kRows));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(PixelsOf(image), (std::vector<std::uint32_t> { 0x280A141E, 0x50323C46, 0x290B151F, 0x52343E48 }));

    const std::vector<std::uint8_t> grey { 0, 7, 9, 2, 1, 1 };
    const ResourcePixels g = DecodeIconPixels(Png(grey, { .colour = 0 }));
    EXPECT_EQ(PixelsOf(g), (std::vector<std::uint32_t> { 0xFF070707, 0xFF090909, 0xFF080808, 0xFF0A0A0A }));
    EXPECT_FALSE(g.hasAlphaChannel());
}

TEST(ResourcePixels, PngsThatDoNotAddUpOrUseUnreadFormsAreRefused)
{
    auto extra = kRows;
    extra.push_back(0);
    auto unknownFilter = kRows;
    unknownFilter[9] = 5;
    auto crcDamaged = Png(kRows);
    crcDamaged[42] ^= 1;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> png;
    };
    const Case cases[] = {
        { "a byte too many", Png(extra) },
        { "a byte short", Png({ kRows.begin(), kRows.end() - 1 }) },
        { "Adler checksum", Png(kRows, { .adlerDamage = 1 }) },
        { "chunk checksum", crcDamaged },
        { "filter type 5", Png(unknownFilter) },
        { "interlaced", Png(kRows, { .interlace = 1 }) },
        { "16 bits a sample", Png(kRows, { .depth = 16 }) },
        { "palette", Png(kRows, { .colour = 3 }) },
        { "unknown critical chunk", Png(kRows, { .critical = true }) },
        { "wider than an icon", Png(kRows, { .width = 257 }) },
        { "no rows", Png(kRows, { .height = 0 }) },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(DecodeIconPixels(c.png).isNull()) << c.what;

    const auto good = Png(kRows);
    ASSERT_FALSE(DecodeIconPixels(good).isNull());
    for (std::size_t n = 0; n < good.size(); ++n) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_TRUE(DecodeIconPixels(cut).isNull()) << n;
    }
}

// Damage inside the compressed stream of the compiled 256-pixel icon, with the
// chunk checksums made right again so that inflate itself meets it: a clean
// refusal or an image of the right size, never a fault.
TEST(ResourcePixels, DamagedCompressedIconsFailCleanly)
{
    std::ifstream in(TESSELO_RES_FILE, std::ios::binary);
    const std::vector<std::uint8_t> file { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    const auto res = CResourceFile::Parse(file);
    ASSERT_TRUE(res);
    const auto icon = res->Find(ResType::kIcon, 9);
    ASSERT_TRUE(icon && IsPngData(*icon));
    const std::vector<std::uint8_t> png(icon->begin(), icon->end());
    ASSERT_EQ(DecodeIconPixels(png).width(), 256);

    // The one IDAT chunk the generator writes follows the 8-byte signature and the 25-byte IHDR.
    const std::size_t at = 8 + 25;
    ASSERT_EQ(std::string(png.begin() + at + 4, png.begin() + at + 8), "IDAT");
    const std::size_t length = (std::size_t { png[at] } << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    std::uint32_t seed = 20261224;
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        auto damaged = png;
        for (int i = 0; i < 3; ++i) {
            seed = seed * 1664525 + 1013904223;
            damaged[at + 8 + 2 + (seed >> 8) % (length - 2)] ^= static_cast<std::uint8_t>(1 + (seed >> 24) % 255);
        }
        const std::uint32_t crc = Crc32(damaged.data() + at + 4, 4 + length);
        for (int k = 0; k < 4; ++k)
            damaged[at + 8 + length + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
        const ResourcePixels image = DecodeIconPixels(damaged);
        refused += image.isNull();
        if (!image.isNull()) {
            EXPECT_EQ(std::pair(image.width(), image.height()), std::pair(256, 256));
        }
    }
    // The Adler checksum catches what inflate lets through.
    EXPECT_EQ(refused, 200);
}

} // namespace
