// The images the Qt build shows are the core decoder's pixels, which the
// Windows build draws with, bit for bit; and the core decoder reads the forms
// either build may meet as Qt's own readers read them.

#include "framework/ResourcePixels.h"
#include "framework/qt/ResourceImages.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// What the Qt build shows: every pixel's bits, those under fully clear pixels
// and the alpha of opaque images included, in a format that keeps them.
void ExpectIdentical(const QImage& shown, const ResourcePixels& core)
{
    ASSERT_FALSE(shown.isNull());
    ASSERT_FALSE(core.isNull());
    ASSERT_EQ(shown.size(), QSize(core.width(), core.height()));
    EXPECT_EQ(shown.format(), core.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < core.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(shown.constScanLine(y));
        for (int x = 0; x < core.width(); ++x) {
            if (row[x] != core.pixel(x, y) && differing++ < 5)
                ADD_FAILURE() << "at " << x << "," << y << ": shown " << std::hex << row[x] << ", core "
                              << core.pixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
}

// Qt's reader against the core: equal sizes, and equal colours and alpha
// wherever a pixel shows at all (what lies under a fully clear pixel is
// nobody's business).
void ExpectSameVisiblePixels(const QImage& qt, const ResourcePixels& core)
{
    ASSERT_FALSE(qt.isNull());
    ASSERT_FALSE(core.isNull());
    ASSERT_EQ(core.width(), qt.width());
    ASSERT_EQ(core.height(), qt.height());
    int differing = 0;
    for (int y = 0; y < qt.height(); ++y) {
        for (int x = 0; x < qt.width(); ++x) {
            const std::uint32_t a = qt.pixel(x, y);
            const std::uint32_t b = core.pixel(x, y);
            const bool same = (a >> 24) == 0 ? (b >> 24) == 0 : a == b;
            if (!same && differing++ < 5)
                ADD_FAILURE() << "at " << x << "," << y << ": Qt " << std::hex << a << ", core " << b;
        }
    }
    EXPECT_EQ(differing, 0);
}

QImage ReadByQt(const std::vector<std::uint8_t>& bytes, const char* format)
{
    QImage image;
    image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), format);
    return image;
}

TEST(DecodersAgree, TheQtBuildShowsTheCoreDecodersPixelsOfEveryImageOfTheCompiledFile)
{
    std::ifstream in(TESSELO_RES_FILE, std::ios::binary);
    const std::vector<std::uint8_t> file { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    const auto res = CResourceFile::Parse(file);
    ASSERT_TRUE(res);
    int images = 0;
    for (const auto& e : res->Entries()) {
        SCOPED_TRACE(std::to_string(e.type.ordinal) + "/" + std::to_string(e.name.ordinal));
        if (e.type.IsOrdinal(ResType::kBitmap)) {
            ExpectIdentical(DecodeBitmap(e.data), DecodeBitmapPixels(e.data));
            ExpectIdentical(LoadBitmap(*res, e.name.ordinal), DecodeBitmapPixels(e.data));
            ++images;
        } else if (e.type.IsOrdinal(ResType::kIcon)) {
            ExpectIdentical(DecodeIconImage(e.data), DecodeIconPixels(e.data));
            ++images;
        } else if (e.type.IsOrdinal(ResType::kGroupIcon)) {
            const auto shown = LoadIconGroup(*res, e.name.ordinal);
            const auto core = LoadIconGroupPixels(*res, e.name.ordinal);
            ASSERT_EQ(shown.size(), core.size());
            for (std::size_t i = 0; i < core.size(); ++i) {
                EXPECT_EQ(shown[i].entry.iconId, core[i].entry.iconId);
                EXPECT_EQ(shown[i].png, core[i].png);
                ExpectIdentical(shown[i].image, core[i].image);
            }
            for (const int size : { 16, 20, 32, 40, 48, 64, 256, 300 })
                ExpectIdentical(LoadIcon(*res, e.name.ordinal, size), LoadIconPixels(*res, e.name.ordinal, size));
        }
    }
    EXPECT_EQ(images, 1 + 13);
}

// A picture with edges, gradients and every alpha, so that a PNG writer picks
// each of its row filters somewhere and the compressor both literals and copies.
QImage Picture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int band = (x / 7 + y / 5) % 3;
            const unsigned r = band == 0 ? 255u : static_cast<unsigned>(x * 255 / size);
            const unsigned g = static_cast<unsigned>((x * y) & 0xFF);
            const unsigned b = band == 2 ? static_cast<unsigned>(y * 3 & 0xFF) : 40u;
            const unsigned a = static_cast<unsigned>((x + 2 * y) & 0xFF);
            image.setPixel(x, y, (a << 24) | (r << 16) | (g << 8) | b);
        }
    }
    return image;
}

std::vector<std::uint8_t> Written(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << format;
    return { bytes.begin(), bytes.end() };
}

TEST(DecodersAgree, OnPngsQtWrites)
{
    struct Case {
        const char* what;
        QImage image;
        int quality;
    };
    const Case cases[] = {
        { "straight alpha, best compression", Picture(64), 0 },
        { "straight alpha, stored", Picture(64), 100 },
        { "straight alpha, middling", Picture(200), 50 },
        { "one pixel", Picture(1), 0 },
        { "no alpha", Picture(48).convertToFormat(QImage::Format_RGB888), 0 },
        { "grey", Picture(48).convertToFormat(QImage::Format_Grayscale8), 0 },
        { "grey, stored", Picture(48).convertToFormat(QImage::Format_Grayscale8), 100 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto png = Written(c.image, "PNG", c.quality);
        ExpectSameVisiblePixels(ReadByQt(png, "PNG"), DecodeIconPixels(png));
        ExpectIdentical(DecodeIconImage(png), DecodeIconPixels(png));
    }
}

TEST(DecodersAgree, PngsTheCoreDoesNotReadTheQtBuildDoesNotShowEither)
{
    // A palette image: Qt reads it, but the Windows build would show nothing.
    const auto png = Written(Picture(16).convertToFormat(QImage::Format_Indexed8), "PNG", 0);
    ASSERT_FALSE(ReadByQt(png, "PNG").isNull());
    ASSERT_TRUE(DecodeIconPixels(png).isNull());
    EXPECT_TRUE(DecodeIconImage(png).isNull());
}

TEST(DecodersAgree, OnBitmapsQtWrites)
{
    const QImage picture = Picture(37).convertToFormat(QImage::Format_RGB32);
    QImage two = picture.convertToFormat(QImage::Format_Mono);
    QImage sixteen = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    sixteen.setColorCount(16);
    struct Case {
        const char* what;
        QImage image;
    };
    const Case cases[] = {
        { "24 bits", picture },
        { "8 bits", picture.convertToFormat(QImage::Format_Indexed8) },
        { "4 bits", sixteen },
        { "1 bit", two },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = Written(c.image, "BMP", -1);
        // A bitmap resource is the file without its 14-byte file header.
        ASSERT_GT(file.size(), 14u);
        const ResourceBytes dib = ResourceBytes(file).subspan(14);
        ExpectSameVisiblePixels(ReadByQt(file, "BMP"), DecodeBitmapPixels(dib));
        ExpectIdentical(DecodeBitmap(dib), DecodeBitmapPixels(dib));
    }
}

} // namespace
