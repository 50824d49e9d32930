#include "framework/qt/Raster.h"

#include <QPainter>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace afx {

namespace {

    // A run of pixels of one role in a shape, relative to the shape's origin.
    struct Run {
        int dx;
        int dy;
        int length;
        bool outline; // pen or ink; else brush
    };

    // What a painter drew into a scratch image whose pixels started as untouched:
    // runs of outline and fill relative to origin. Empty and false when the painter
    // drew a colour of neither role (some blending) or reached the scratch's border
    // (the shape may have been cut off there): the shape is then left to a painter.
    bool RunsOf(const QImage& scratch, QPoint origin, QRgb untouched, QRgb outline, QRgb fill, std::vector<Run>& runs)
    {
        const int w = scratch.width();
        const int h = scratch.height();
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
            int x = 0;
            while (x < w) {
                const QRgb c = line[x];
                if (c == untouched) {
                    ++x;
                    continue;
                }
                if ((c != outline && c != fill) || x == 0 || y == 0 || x == w - 1 || y == h - 1)
                    return false;
                int end = x + 1;
                while (end < w && line[end] == c)
                    ++end;
                runs.push_back({ x - origin.x(), y - origin.y(), end - x, c == outline });
                x = end;
            }
        }
        return true;
    }

    constexpr QRgb kScratchBlack = 0xFF000000;
    constexpr QRgb kScratchWhite = 0xFFFFFFFF;
    constexpr QRgb kScratchUntouched = 0xFF123456;

    // The ellipses of the sizes the program draws, as spans. Larger boxes would make
    // large entries and are rare: a painter draws them.
    constexpr int kLargestHeldEllipse = 64;

    struct EllipseShape {
        bool held { false };
        std::vector<Run> runs;
    };

    EllipseShape NewEllipseShape(int w, int h)
    {
        constexpr int margin = 2;
        QImage scratch { w + 2 * margin, h + 2 * margin, QImage::Format_RGB32 };
        scratch.fill(kScratchUntouched);
        {
            QPainter p { &scratch };
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen { QColor { kScratchBlack }, 0 });
            p.setBrush(QColor { kScratchWhite });
            p.drawEllipse(QRect { margin, margin, w - 1, h - 1 });
        }
        EllipseShape shape;
        shape.held = RunsOf(scratch, { margin, margin }, kScratchUntouched, kScratchBlack, kScratchWhite, shape.runs);
        if (!shape.held)
            shape.runs.clear();
        return shape;
    }

    const EllipseShape& EllipseOf(int w, int h)
    {
        // A pure function of the size; kept for the life of the process.
        static std::map<std::pair<int, int>, EllipseShape> shapes;
        auto found = shapes.find({ w, h });
        if (found == shapes.end())
            found = shapes.emplace(std::pair { w, h }, NewEllipseShape(w, h)).first;
        return found->second;
    }

    // Labels are short; long texts are drawn by a painter rather than held.
    constexpr std::size_t kLongestHeldText = 64;
    // The texts seen are few (areas in hundreds of pixels); should a program show
    // ever new ones, the shapes start over rather than grow without end.
    constexpr std::size_t kMostHeldTexts = 4096;

} // namespace

struct Raster::TextShape {
    bool held { false };
    QSize cell;
    std::vector<Run> ink;
};

namespace {

    Raster::TextShape NewTextShape(const QFont& font, std::string_view utf8)
    {
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        const QFontMetrics metrics { font };
        Raster::TextShape shape;
        shape.cell = QSize { metrics.horizontalAdvance(text), metrics.height() };
        // Room for ink outside the cell on every side.
        const int margin = std::max(shape.cell.height(), 8);
        QImage scratch { shape.cell.width() + 2 * margin, shape.cell.height() + 2 * margin, QImage::Format_RGB32 };
        scratch.fill(kScratchUntouched);
        {
            QPainter p { &scratch };
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setFont(font);
            p.setPen(QColor { kScratchBlack });
            p.drawText(QPoint { margin, margin + metrics.ascent() }, text);
        }
        // Ink is all the painter draws: no pixel may come out as a fill.
        shape.held = RunsOf(scratch, { margin, margin }, kScratchUntouched, kScratchBlack, kScratchBlack, shape.ink);
        if (!shape.held)
            shape.ink.clear();
        return shape;
    }

} // namespace

const Raster::TextShape* Raster::ShapeOf(const QFont& systemFont, std::string_view utf8)
{
    if (utf8.size() > kLongestHeldText)
        return nullptr;
    // A pure function of the text, the font being fixed; kept for the life of
    // the process.
    static std::unordered_map<std::string, TextShape> shapes;
    std::string key { utf8 };
    auto found = shapes.find(key);
    if (found == shapes.end()) {
        if (shapes.size() >= kMostHeldTexts)
            shapes.clear();
        found = shapes.emplace(std::move(key), NewTextShape(systemFont, utf8)).first;
    }
    return found->second.held ? &found->second : nullptr;
}

QSize Raster::CellOf(const TextShape& shape) { return shape.cell; }

Raster::Raster(QImage& image)
    : m_bits { reinterpret_cast<QRgb*>(image.bits()) }
    , m_stride { image.bytesPerLine() / 4 }
    , m_width { image.width() }
    , m_height { image.height() }
{
}

void Raster::Span(std::int64_t y, std::int64_t x0, std::int64_t x1, QRgb colour)
{
    if (y < 0 || y >= m_height)
        return;
    x0 = std::max<std::int64_t>(x0, 0);
    x1 = std::min(x1, m_width);
    if (x0 >= x1)
        return;
    QRgb* line = m_bits + y * m_stride;
    // White, the canvas's background, is four equal bytes: the C library's fill
    // of bytes is several times faster than a loop over words.
    if (colour == 0xFFFFFFFFu)
        std::memset(line + x0, 0xFF, static_cast<std::size_t>(x1 - x0) * sizeof(QRgb));
    else
        std::fill(line + x0, line + x1, colour);
}

void Raster::Box(const QRect& box, bool drawInside, QRgb pen, QRgb brush)
{
    const std::int64_t x0 = box.left();
    const std::int64_t x1 = std::int64_t { box.right() } + 1;
    const std::int64_t y0 = std::max<std::int64_t>(box.top(), 0);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t { box.bottom() } + 1, m_height);
    const bool inside = drawInside && x1 - x0 > 2 && box.bottom() - box.top() > 1;
    for (std::int64_t y = y0; y < y1; ++y) {
        if (!inside || y == box.top() || y == box.bottom()) {
            Span(y, x0, x1, pen);
            continue;
        }
        Span(y, x0, x0 + 1, pen);
        Span(y, x0 + 1, x1 - 1, brush);
        Span(y, x1 - 1, x1, pen);
    }
}

bool Raster::Ellipse(int l, int t, int w, int h, QRgb pen, QRgb brush)
{
    if (w < 2 || h < 2 || w > kLargestHeldEllipse || h > kLargestHeldEllipse)
        return false;
    const EllipseShape& shape = EllipseOf(w, h);
    if (!shape.held)
        return false;
    for (const Run& run : shape.runs)
        Span(std::int64_t { t } + run.dy, std::int64_t { l } + run.dx, std::int64_t { l } + run.dx + run.length,
            run.outline ? pen : brush);
    return true;
}

void Raster::Line(QPoint from, QPoint to, QRgb pen)
{
    const QRect bounds { 0, 0, static_cast<int>(m_width), static_cast<int>(m_height) };
    QRgb* bits = m_bits;
    const std::int64_t stride = m_stride;
    ForEachLinePixel(bounds, from, to, [=](int x, int y) { bits[y * stride + x] = pen; });
}

void Raster::Text(const TextShape& shape, int x, int y, QRgb ink, QRgb back, bool opaque)
{
    if (opaque) {
        for (int dy = 0; dy < shape.cell.height(); ++dy)
            Span(std::int64_t { y } + dy, x, std::int64_t { x } + shape.cell.width(), back);
    }
    for (const Run& run : shape.ink)
        Span(std::int64_t { y } + run.dy, std::int64_t { x } + run.dx, std::int64_t { x } + run.dx + run.length, ink);
}

} // namespace afx
