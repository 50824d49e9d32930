#include "framework/Dc.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "framework/qt/GdiPrivate.h"
#include "framework/qt/Raster.h"
#include "framework/Wnd.h"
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

bool TargetOf(afx::DcState* dc, Target& target)
{
    if (dc == nullptr)
        return false;
    switch (dc->surface) {
    case afx::DcState::Surface::Memory:
        target.image = &dc->bitmap->image;
        target.bounds = target.image->rect();
        return !target.image->isNull();
    case afx::DcState::Surface::WindowPaint:
        target.painter = dc->painter;
        target.bounds = QRect { QPoint { 0, 0 }, dc->clientSize };
        return target.painter != nullptr;
    case afx::DcState::Surface::WindowModel:
        // A window's context outside painting: Linux lets a program draw into a
        // window only while the window system asks it to paint.
        return false;
    }
    return false;
}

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

template <class Wrapper>
Wrapper* Select(afx::DcState* dc, std::shared_ptr<afx::GdiHandle> afx::DcState::*slot, CGdiObject* object,
    afx::GdiHandle::Kind kind)
{
    if (dc == nullptr || object == nullptr || object->m_hObject == nullptr || object->m_hObject->kind != kind)
        return nullptr;
    std::shared_ptr<afx::GdiHandle> previous = dc->*slot;
    dc->*slot = object->m_hObject->shared_from_this();
    // The previous object was deleted while selected: nothing is left to return.
    if (!previous || (previous.use_count() == 1 && previous->owner == nullptr))
        return nullptr;
    return static_cast<Wrapper*>(CGdiObject::FromHandle(previous.get()));
}

} // namespace

CDC::~CDC() { DeleteDC(); }

void CDC::AttachState(HDC state)
{
    DeleteDC();
    m_hDC = state;
}

BOOL CDC::CreateCompatibleDC(CDC*)
{
    if (m_hDC != nullptr)
        return FALSE;
    m_hDC = afx::NewDcState(afx::DcState::Surface::Memory).release();
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    delete m_hDC;
    m_hDC = nullptr;
    return TRUE;
}

CPen* CDC::SelectObject(CPen* pPen) { return Select<CPen>(m_hDC, &afx::DcState::pen, pPen, afx::GdiHandle::Kind::Pen); }

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return Select<CBrush>(m_hDC, &afx::DcState::brush, pBrush, afx::GdiHandle::Kind::Brush);
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    if (m_hDC == nullptr || m_hDC->surface != afx::DcState::Surface::Memory)
        return nullptr;
    return Select<CBitmap>(m_hDC, &afx::DcState::bitmap, pBitmap, afx::GdiHandle::Kind::Bitmap);
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    CGdiObject* stock = CGdiObject::FromHandle(GetStockObject(nIndex));
    if (stock == nullptr)
        return nullptr;
    switch (stock->m_hObject->kind) {
    case afx::GdiHandle::Kind::Pen:
        return SelectObject(static_cast<CPen*>(stock));
    case afx::GdiHandle::Kind::Brush:
        return SelectObject(static_cast<CBrush*>(stock));
    case afx::GdiHandle::Kind::Font:
        return Select<CGdiObject>(m_hDC, &afx::DcState::font, stock, afx::GdiHandle::Kind::Font);
    case afx::GdiHandle::Kind::Bitmap:
        return nullptr;
    }
    return nullptr;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    Target target;
    if (!TargetOf(m_hDC, target))
        return FALSE;
    const QColor pen = afx::ToQColor(m_hDC->pen->colour);
    const QColor brush = afx::ToQColor(m_hDC->brush->colour);
    const std::int64_t l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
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

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    Target target;
    if (!TargetOf(m_hDC, target))
        return FALSE;
    const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    if (!Touches(target.bounds, l, t, r, b))
        return TRUE;
    const QColor pen = afx::ToQColor(m_hDC->pen->colour);
    const QColor brush = afx::ToQColor(m_hDC->brush->colour);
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

CPoint CDC::MoveTo(int x, int y)
{
    if (m_hDC == nullptr)
        return {};
    const CPoint previous = m_hDC->position;
    m_hDC->position = CPoint { x, y };
    return previous;
}

BOOL CDC::LineTo(int x, int y)
{
    if (m_hDC == nullptr)
        return FALSE;
    const CPoint from = m_hDC->position;
    m_hDC->position = CPoint { x, y };
    Target target;
    if (!TargetOf(m_hDC, target))
        return FALSE;
    if (Straight(target)) {
        const QRgb pen = ToRgb(m_hDC->pen->colour);
        afx::Raster { *target.image }.Line(QPoint { from.x, from.y }, QPoint { x, y }, pen);
        return TRUE;
    }
    const afx::LinePixelsFunction linePixels = g_paintEachPrimitive != nullptr ? g_paintEachPrimitive : afx::LinePixels;
    const QPolygon pixels = linePixels(target.bounds, QPoint { from.x, from.y }, QPoint { x, y });
    if (pixels.isEmpty())
        return TRUE;
    const QColor pen = afx::ToQColor(m_hDC->pen->colour);
    Paint(target, [&](QPainter& p) {
        p.setPen(QPen { pen, 0 });
        p.drawPoints(pixels);
    });
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    Target target;
    if (!TargetOf(m_hDC, target) || lpszString == nullptr || nCount < 0)
        return FALSE;
    if (Straight(target) && m_hDC->font == afx::StockHandle(SYSTEM_FONT)) {
        const afx::Raster::TextShape* shape
            = afx::Raster::ShapeOf(m_hDC->font->font, { lpszString, static_cast<std::size_t>(nCount) });
        if (shape != nullptr) {
            const QSize cell = afx::Raster::CellOf(*shape);
            const std::int64_t right = std::int64_t { x } + cell.width();
            if (Touches(target.bounds, x, y, right, std::int64_t { y } + cell.height()))
                afx::Raster { *target.image }.Text(
                    *shape, x, y, ToRgb(m_hDC->textColour), ToRgb(m_hDC->backColour), m_hDC->opaque);
            return TRUE;
        }
    }
    const QString text = QString::fromUtf8(lpszString, nCount);
    const QFont& font = m_hDC->font->font;
    const QFontMetrics metrics { font };
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    if (!Touches(target.bounds, x, y, std::int64_t { x } + width, std::int64_t { y } + height))
        return TRUE;
    const QColor textColour = afx::ToQColor(m_hDC->textColour);
    const QColor backColour = afx::ToQColor(m_hDC->backColour);
    const bool opaque = m_hDC->opaque;
    Paint(target, [&](QPainter& p) {
        if (opaque)
            p.fillRect(QRect { x, y, width, height }, backColour);
        p.setFont(font);
        p.setPen(textColour);
        p.drawText(QPoint { x, y + metrics.ascent() }, text);
    });
    return TRUE;
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    if (m_hDC == nullptr || lpszString == nullptr || nCount < 0)
        return {};
    const QFontMetrics metrics { m_hDC->font->font };
    return { metrics.horizontalAdvance(QString::fromUtf8(lpszString, nCount)), metrics.height() };
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // Only the plain copy is there: the program uses no other operation.
    if (dwRop != SRCCOPY || pSrcDC == nullptr || pSrcDC->m_hDC == nullptr
        || pSrcDC->m_hDC->surface != afx::DcState::Surface::Memory)
        return FALSE;
    Target target;
    if (!TargetOf(m_hDC, target))
        return FALSE;
    QImage source = pSrcDC->m_hDC->bitmap->image;
    const QRect wanted { xSrc, ySrc, std::max(nWidth, 0), std::max(nHeight, 0) };
    const QRect from = wanted.intersected(source.rect());
    if (from.isEmpty())
        return TRUE;
    const QPoint to { x + (from.x() - xSrc), y + (from.y() - ySrc) };
    Paint(target, [&](QPainter& p) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(to, source, from);
    });
    return TRUE;
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    Target target;
    if (!TargetOf(m_hDC, target) || cx <= 0 || cy <= 0)
        return;
    Paint(target, [&](QPainter& p) { p.fillRect(QRect { x, y, cx, cy }, afx::ToQColor(clr)); });
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (m_hDC == nullptr || m_hDC->surface != afx::DcState::Surface::Memory)
        return CLR_INVALID;
    const QImage& image = m_hDC->bitmap->image;
    if (!image.valid(x, y))
        return CLR_INVALID;
    return afx::ToColorRef(QColor { image.pixel(x, y) });
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPCRECT lpRect, UINT nFormat)
{
    Target target;
    if (!TargetOf(m_hDC, target) || lpszString == nullptr || lpRect == nullptr)
        return 0;
    const QString text = nCount < 0 ? QString::fromUtf8(lpszString) : QString::fromUtf8(lpszString, nCount);
    const QRect box { static_cast<int>(lpRect->left), static_cast<int>(lpRect->top),
        static_cast<int>(lpRect->right - lpRect->left), static_cast<int>(lpRect->bottom - lpRect->top) };
    int flags = Qt::TextSingleLine;
    flags |= (nFormat & DT_CENTER) ? Qt::AlignHCenter : (nFormat & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    flags |= (nFormat & DT_VCENTER) ? Qt::AlignVCenter : (nFormat & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    const QFont& font = m_hDC->font->font;
    const QColor textColour = afx::ToQColor(m_hDC->textColour);
    const QColor backColour = afx::ToQColor(m_hDC->backColour);
    const bool opaque = m_hDC->opaque;
    Paint(target, [&](QPainter& p) {
        p.setFont(font);
        if (opaque)
            p.fillRect(p.boundingRect(box, flags, text).intersected(box), backColour);
        p.setPen(textColour);
        p.drawText(box, flags, text);
    });
    return QFontMetrics { font }.height();
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    if (m_hDC == nullptr)
        return CLR_INVALID;
    return std::exchange(m_hDC->textColour, crColor);
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    if (m_hDC == nullptr)
        return CLR_INVALID;
    return std::exchange(m_hDC->backColour, crColor);
}

int CDC::SetBkMode(int nBkMode)
{
    if (m_hDC == nullptr || (nBkMode != OPAQUE && nBkMode != TRANSPARENT))
        return 0;
    const bool wasOpaque = std::exchange(m_hDC->opaque, nBkMode == OPAQUE);
    return wasOpaque ? OPAQUE : TRANSPARENT;
}

void AfxTestHookPaintEachPrimitive(afx::LinePixelsFunction linePixels) { g_paintEachPrimitive = linePixels; }
