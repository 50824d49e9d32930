#include "framework/core/backend/Drawing.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "framework/qt/GdiPrivate.h"
#include "framework/qt/Raster.h"
#include "framework/qt/WndWidget.h"

namespace {

// Where a context's drawing lands, and its extent in the context's coordinates.
struct Target {
    QImage* image { nullptr };
    QPainter* painter { nullptr };
    QRect bounds;
};

// Set by tests: memory contexts draw each primitive with a painter of its own
// and lines through these pixels, the way the framework drew before it wrote
// into bitmaps straight, so that the two pictures can be compared.
afx::LinePixelsFunction g_paintEachPrimitive { nullptr };

// Drawing into the target's bitmap without a painter, when its format allows.
bool Straight(const Target& target)
{
    return target.image != nullptr && g_paintEachPrimitive == nullptr && afx::Raster::Takes(*target.image);
}

QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Runs draw with an aliased painter on the target. QPainter cannot paint on a
// monochrome image; such bitmaps are painted in colour and thresholded back.
template <class Draw> void Paint(const Target& target, Draw&& draw)
{
    if (target.painter != nullptr) {
        target.painter->save();
        target.painter->setRenderHint(QPainter::Antialiasing, false);
        draw(*target.painter);
        target.painter->restore();
        return;
    }
    QImage& image = *target.image;
    if (image.format() == QImage::Format_Mono) {
        QImage colour = image.convertToFormat(QImage::Format_RGB32);
        {
            QPainter painter { &colour };
            draw(painter);
        }
        image = colour.convertToFormat(QImage::Format_Mono, afx::MonoColours(), Qt::ThresholdDither);
        return;
    }
    QPainter painter { &image };
    painter.setRenderHint(QPainter::Antialiasing, false);
    draw(painter);
}

// Does the box [x1, x2) x [y1, y2) (64-bit, so that no sum overflows) touch the
// bounds?
bool Touches(const QRect& bounds, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    return x1 < bounds.left() + std::int64_t { bounds.width() } && x2 > bounds.left()
        && y1 < bounds.top() + std::int64_t { bounds.height() } && y2 > bounds.top();
}

// A context of this backend. The core keeps what is selected and tells the
// peer; the peer draws with it.
class QtDc final : public afx::DcPeer {
public:
    enum class Surface {
        Memory, // draws into the selected bitmap
        WindowPaint, // draws into a window while it paints
        WindowModel, // a window's context outside painting: a format, no surface
    };

    QtDc(Surface surface, HDC borrowed)
        : m_surface { surface }
        , m_handle { borrowed != nullptr ? borrowed : &m_own }
    {
        if (surface != Surface::Memory)
            return;
        m_firstBitmap = new HGDIOBJ__ { afx::GdiKind::Bitmap };
        m_firstBitmap->image = QImage { 1, 1, QImage::Format_Mono };
        m_firstBitmap->image.setColorTable(afx::MonoColours());
        m_firstBitmap->image.fill(0);
        m_bitmap = m_firstBitmap;
    }

    const QImage* Image() const { return m_bitmap != nullptr ? &m_bitmap->image : nullptr; }

    HDC Handle() const override { return m_handle; }
    bool IsMemory() const override { return m_surface == Surface::Memory; }
    HGDIOBJ Selected(afx::GdiKind kind) const override
    {
        switch (kind) {
        case afx::GdiKind::Pen:
            return m_pen;
        case afx::GdiKind::Brush:
            return m_brush;
        case afx::GdiKind::Bitmap:
            return m_bitmap;
        case afx::GdiKind::Font:
            return m_font;
        case afx::GdiKind::Other:
            break;
        }
        return nullptr;
    }
    // The core frees the first bitmap once no context holds it.
    HGDIOBJ OwnBitmap() const override { return m_firstBitmap; }
    bool Select(afx::GdiKind kind, HGDIOBJ object) override
    {
        switch (kind) {
        case afx::GdiKind::Pen:
            m_pen = object;
            return true;
        case afx::GdiKind::Brush:
            m_brush = object;
            return true;
        case afx::GdiKind::Bitmap:
            m_bitmap = object;
            return true;
        case afx::GdiKind::Font:
            m_font = object;
            return true;
        case afx::GdiKind::Other:
            break;
        }
        return false;
    }
    void UseTextColours(COLORREF text, COLORREF back, bool opaque) override
    {
        m_textColour = text;
        m_backColour = back;
        m_opaque = opaque;
    }
    // Nothing here belongs to the window system: a paint's surface is
    // EndPaint's to free.
    BOOL End() override { return TRUE; }

    BOOL Rectangle(int l, int t, int r, int b) override;
    BOOL Ellipse(int l, int t, int r, int b) override;
    BOOL Line(CPoint from, CPoint to) override;
    BOOL TextAt(int x, int y, std::string_view text) override;
    CSize TextExtent(std::string_view text) const override;
    int TextInBox(std::string_view text, const RECT& box, UINT format) override;
    BOOL BitBlt(int x, int y, int width, int height, const DcPeer* source, int xSrc, int ySrc, DWORD rop) override;
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) override;
    COLORREF GetPixel(int x, int y) const override;

private:
    bool TargetOf(Target& target) const;

    Surface m_surface;
    HDC__ m_own;
    HDC m_handle;
    HGDIOBJ m_pen { afx::StockHandle(BLACK_PEN) };
    HGDIOBJ m_brush { afx::StockHandle(WHITE_BRUSH) };
    HGDIOBJ m_font { afx::StockHandle(SYSTEM_FONT) };
    HGDIOBJ m_bitmap { nullptr };
    HGDIOBJ m_firstBitmap { nullptr };
    COLORREF m_textColour { RGB(0, 0, 0) };
    COLORREF m_backColour { RGB(255, 255, 255) };
    bool m_opaque { true };
};

bool QtDc::TargetOf(Target& target) const
{
    switch (m_surface) {
    case Surface::Memory:
        target.image = &m_bitmap->image;
        target.bounds = target.image->rect();
        return !target.image->isNull();
    case Surface::WindowPaint:
        target.painter = m_handle->painter;
        target.bounds = QRect { QPoint { 0, 0 }, m_handle->clientSize };
        return target.painter != nullptr;
    case Surface::WindowModel:
        // A window's context outside painting: Linux lets a program draw into a
        // window only while the window system asks it to paint.
        return false;
    }
    return false;
}

} // namespace

std::unique_ptr<afx::DcPeer> afx::backend::MakeMemoryDcPeer(const DcPeer*)
{
    return std::make_unique<QtDc>(QtDc::Surface::Memory, nullptr);
}

std::unique_ptr<afx::DcPeer> afx::backend::MakeWindowDcPeer(HWND hWnd)
{
    if (afx::WidgetOf(hWnd) == nullptr)
        return nullptr;
    return std::make_unique<QtDc>(QtDc::Surface::WindowModel, nullptr);
}

std::unique_ptr<afx::DcPeer> afx::backend::MakeBorrowedDcPeer(HDC hDC)
{
    return std::make_unique<QtDc>(QtDc::Surface::WindowPaint, hDC);
}

QImage::Format afx::BitmapFormat(const DcPeer* like)
{
    const auto* dc = static_cast<const QtDc*>(like);
    if (dc != nullptr && dc->IsMemory())
        return dc->Image()->format();
    return QImage::Format_RGB32;
}

BOOL QtDc::Rectangle(int x1, int y1, int x2, int y2)
{
    Target target;
    if (!TargetOf(target))
        return FALSE;
    const QColor pen = afx::ToQColor(m_pen->colour);
    const QColor brush = afx::ToQColor(m_brush->colour);
    const std::int64_t l = x1, r = x2, t = y1, b = y2;
    if (r - l < 1 || b - t < 1 || !Touches(target.bounds, l, t, r, b))
        return TRUE;
    // Only what is near the bounds is drawn: a box reaching far outside keeps
    // its outline outside too.
    const std::int64_t margin = 2;
    const auto clampX = [&](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(
            v, target.bounds.left() - margin, target.bounds.left() + std::int64_t { target.bounds.width() } + margin));
    };
    const auto clampY = [&](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(
            v, target.bounds.top() - margin, target.bounds.top() + std::int64_t { target.bounds.height() } + margin));
    };
    const QRect box { QPoint { clampX(l), clampY(t) }, QPoint { clampX(r) - 1, clampY(b) - 1 } };
    // The clamped box keeps at least three pixels a side where the box had them,
    // so its inside is never empty.
    const bool inside = r - l > 2 && b - t > 2;
    if (Straight(target)) {
        afx::Raster { *target.image }.Box(box, inside, pen.rgb(), brush.rgb());
        return TRUE;
    }
    Paint(target, [&](QPainter& p) {
        p.fillRect(box, pen);
        if (inside)
            p.fillRect(box.adjusted(1, 1, -1, -1), brush);
    });
    return TRUE;
}

BOOL QtDc::Ellipse(int l, int t, int r, int b)
{
    Target target;
    if (!TargetOf(target))
        return FALSE;
    if (!Touches(target.bounds, l, t, r, b))
        return TRUE;
    const QColor pen = afx::ToQColor(m_pen->colour);
    const QColor brush = afx::ToQColor(m_brush->colour);
    // A box may span more than the 32-bit range: its sides are 64-bit.
    const std::int64_t w = std::int64_t { r } - l, h = std::int64_t { b } - t;
    const bool fitsQRect = w <= INT32_MAX && h <= INT32_MAX;
    if (fitsQRect && Straight(target)
        && afx::Raster { *target.image }.Ellipse(
            l, t, static_cast<int>(w), static_cast<int>(h), pen.rgb(), brush.rgb()))
        return TRUE;
    Paint(target, [&](QPainter& p) {
        p.setPen(QPen { pen, 0 });
        p.setBrush(brush);
        // An aliased outline of box (x, y, w, h) covers w + 1 columns, so this
        // leaves out the right and bottom edges of the box.
        if (fitsQRect)
            p.drawEllipse(QRect { l, t, static_cast<int>(w - 1), static_cast<int>(h - 1) });
        else
            p.drawEllipse(QRectF { double(l), double(t), double(w - 1), double(h - 1) });
    });
    return TRUE;
}

BOOL QtDc::Line(CPoint from, CPoint to)
{
    Target target;
    if (!TargetOf(target))
        return FALSE;
    if (Straight(target)) {
        afx::Raster { *target.image }.Line(QPoint { from.x, from.y }, QPoint { to.x, to.y }, ToRgb(m_pen->colour));
        return TRUE;
    }
    const afx::LinePixelsFunction linePixels = g_paintEachPrimitive != nullptr ? g_paintEachPrimitive : afx::LinePixels;
    const QPolygon pixels = linePixels(target.bounds, QPoint { from.x, from.y }, QPoint { to.x, to.y });
    if (pixels.isEmpty())
        return TRUE;
    const QColor pen = afx::ToQColor(m_pen->colour);
    Paint(target, [&](QPainter& p) {
        p.setPen(QPen { pen, 0 });
        p.drawPoints(pixels);
    });
    return TRUE;
}

BOOL QtDc::TextAt(int x, int y, std::string_view utf8)
{
    Target target;
    if (!TargetOf(target))
        return FALSE;
    if (Straight(target) && m_font == afx::StockHandle(SYSTEM_FONT)) {
        const afx::Raster::TextShape* shape = afx::Raster::ShapeOf(m_font->font, utf8);
        if (shape != nullptr) {
            const QSize cell = afx::Raster::CellOf(*shape);
            const std::int64_t right = std::int64_t { x } + cell.width();
            if (Touches(target.bounds, x, y, right, std::int64_t { y } + cell.height()))
                afx::Raster { *target.image }.Text(*shape, x, y, ToRgb(m_textColour), ToRgb(m_backColour), m_opaque);
            return TRUE;
        }
    }
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QFont& font = m_font->font;
    const QFontMetrics metrics { font };
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    if (!Touches(target.bounds, x, y, std::int64_t { x } + width, std::int64_t { y } + height))
        return TRUE;
    const QColor textColour = afx::ToQColor(m_textColour);
    const QColor backColour = afx::ToQColor(m_backColour);
    const bool opaque = m_opaque;
    Paint(target, [&](QPainter& p) {
        if (opaque)
            p.fillRect(QRect { x, y, width, height }, backColour);
        p.setFont(font);
        p.setPen(textColour);
        p.drawText(QPoint { x, y + metrics.ascent() }, text);
    });
    return TRUE;
}

CSize QtDc::TextExtent(std::string_view utf8) const
{
    const QFontMetrics metrics { m_font->font };
    return { metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))),
        metrics.height() };
}

BOOL QtDc::BitBlt(int x, int y, int nWidth, int nHeight, const DcPeer* source, int xSrc, int ySrc, DWORD rop)
{
    // Only the plain copy from a memory context is there: the program uses no
    // other operation.
    if (rop != SRCCOPY || source == nullptr || !source->IsMemory())
        return FALSE;
    Target target;
    if (!TargetOf(target))
        return FALSE;
    // A shared copy, not a deep one: the image's pixels are not copied.
    const QImage image = *static_cast<const QtDc*>(source)->Image();
    const QRect wanted { xSrc, ySrc, std::max(nWidth, 0), std::max(nHeight, 0) };
    const QRect from = wanted.intersected(image.rect());
    if (from.isEmpty())
        return TRUE;
    const QPoint to { x + (from.x() - xSrc), y + (from.y() - ySrc) };
    Paint(target, [&](QPainter& p) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(to, image, from);
    });
    return TRUE;
}

void QtDc::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    Target target;
    if (!TargetOf(target))
        return;
    Paint(target, [&](QPainter& p) { p.fillRect(QRect { x, y, cx, cy }, afx::ToQColor(colour)); });
}

COLORREF QtDc::GetPixel(int x, int y) const
{
    const QImage& image = m_bitmap->image;
    if (!image.valid(x, y))
        return CLR_INVALID;
    return afx::ToColorRef(QColor { image.pixel(x, y) });
}

int QtDc::TextInBox(std::string_view utf8, const RECT& rect, UINT format)
{
    Target target;
    if (!TargetOf(target))
        return 0;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QRect box { static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right - rect.left),
        static_cast<int>(rect.bottom - rect.top) };
    int flags = Qt::TextSingleLine;
    flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    const QFont& font = m_font->font;
    const QColor textColour = afx::ToQColor(m_textColour);
    const QColor backColour = afx::ToQColor(m_backColour);
    const bool opaque = m_opaque;
    Paint(target, [&](QPainter& p) {
        p.setFont(font);
        if (opaque)
            p.fillRect(p.boundingRect(box, flags, text).intersected(box), backColour);
        p.setPen(textColour);
        p.drawText(box, flags, text);
    });
    return QFontMetrics { font }.height();
}

void AfxTestHookPaintEachPrimitive(afx::LinePixelsFunction linePixels) { g_paintEachPrimitive = linePixels; }
