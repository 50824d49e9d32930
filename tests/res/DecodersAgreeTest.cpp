// The core's image decoder, which the Windows build draws with, against Qt's
// readers, which the Qt build draws with: the same pixels for every image the
// program carries and for images Qt writes in the forms either may meet.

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

// Equal sizes and alpha, and equal colours wherever a pixel shows at all (what
// lies under a fully clear pixel is nobody's business). Qt's icon reader hands
// back the colours of a 32-bit bitmap image multiplied by their alpha although
// the image is not premultiplied, so its partly clear pixels come out darker
// than the straight colours the file holds (and than the same icon's PNG
// image); `qtPremultiplied` expects exactly that of it.
void ExpectSamePixels(const QImage& qt, const ResourcePixels& core, bool qtPremultiplied = false)
{
    ASSERT_FALSE(qt.isNull());
    ASSERT_FALSE(core.isNull());
    ASSERT_EQ(core.width(), qt.width());
    ASSERT_EQ(core.height(), qt.height());
    int differing = 0;
    for (int y = 0; y < qt.height(); ++y) {
        for (int x = 0; x < qt.width(); ++x) {
            const std::uint32_t a = qt.pixel(x, y);
            const std::uint32_t straight = core.pixel(x, y);
            const std::uint32_t b
                = qtPremultiplied ? (straight & 0xFF000000) | (qPremultiply(straight) & 0xFFFFFF) : straight;
            const bool same = (a >> 24) == 0 ? (b >> 24) == 0 : a == b;
            if (!same && differing++ < 5)
                ADD_FAILURE() << "at " << x << "," << y << ": Qt " << std::hex << a << ", core " << b;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(DecodersAgree, OnEveryBitmapAndIconImageOfTheCompiledFile)
{
    std::ifstream in(TESSELO_RES_FILE, std::ios::binary);
    const std::vector<std::uint8_t> file { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    const auto res = CResourceFile::Parse(file);
    ASSERT_TRUE(res);
    int images = 0;
    for (const auto& e : res->Entries()) {
        SCOPED_TRACE(std::to_string(e.type.ordinal) + "/" + std::to_string(e.name.ordinal));
        if (e.type.IsOrdinal(ResType::kBitmap)) {
            ExpectSamePixels(DecodeBitmap(e.data), DecodeBitmapPixels(e.data));
            ++images;
        } else if (e.type.IsOrdinal(ResType::kIcon)) {
            const auto dib = ParseDib(e.data, true);
            ExpectSamePixels(DecodeIconImage(e.data), DecodeIconPixels(e.data), dib && dib->bitCount == 32);
            ++images;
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
        ExpectSamePixels(DecodeIconImage(png), DecodeIconPixels(png));
    }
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
        ExpectSamePixels(DecodeBitmap(dib), DecodeBitmapPixels(dib));
    }
}

} // namespace
