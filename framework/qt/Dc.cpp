#include "framework/Dc.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "framework/qt/GdiPrivate.h"
#include "framework/Wnd.h"
#include "framework/qt/WndWidget.h"

namespace {

__extension__ using Int128 = __int128;

// Where a context's drawing lands, and its extent in the context's coordinates.
struct Target {
    QImage* image { nullptr };
    QPainter* painter { nullptr };
    QRect bounds;
};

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

QList<QRgb> MonoColours() { return { qRgb(0, 0, 0), qRgb(255, 255, 255) }; }

// Runs draw with an aliased painter on the target. QPainter cannot paint on a
// monochrome image; such bitmaps are painted in colour and thresholded back.
template <class Draw>
void Paint(const Target& target, Draw&& draw)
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
        image = colour.convertToFormat(QImage::Format_Mono, MonoColours(), Qt::ThresholdDither);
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

Int128 FloorDiv(Int128 a, Int128 b)
{
    Int128 q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

// The pixels of the line from p0, included, to p1, excluded, that lie inside
// the bounds, without visiting the ones outside: the ends may lie anywhere in
// the 32-bit range. The minor coordinate at step i is the exact line's value
// rounded half up.
QPolygon LinePixels(const QRect& bounds, QPoint p0, QPoint p1)
{
    const std::int64_t dx = std::int64_t { p1.x() } - p0.x();
    const std::int64_t dy = std::int64_t { p1.y() } - p0.y();
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major0 = xMajor ? p0.x() : p0.y();
    const std::int64_t minor0 = xMajor ? p0.y() : p0.x();
    const std::int64_t dMajor = xMajor ? dx : dy;
    const std::int64_t dMinor = xMajor ? dy : dx;
    const std::int64_t steps = std::llabs(dMajor);
    if (steps == 0)
        return {};
    const std::int64_t majorLo = xMajor ? bounds.left() : bounds.top();
    const std::int64_t majorHi = majorLo + (xMajor ? bounds.width() : bounds.height()); // excluded
    const std::int64_t minorLo = xMajor ? bounds.top() : bounds.left();
    const std::int64_t minorHi = minorLo + (xMajor ? bounds.height() : bounds.width()); // excluded
    const std::int64_t sign = dMajor > 0 ? 1 : -1;

    // Steps whose major coordinate is inside.
    std::int64_t lo = 0;
    std::int64_t hi = steps - 1;
    if (sign > 0) {
        lo = std::max(lo, majorLo - major0);
        hi = std::min(hi, majorHi - 1 - major0);
    } else {
        lo = std::max(lo, major0 - (majorHi - 1));
        hi = std::min(hi, major0 - majorLo);
    }
    if (lo > hi)
        return {};

    const auto minorAt = [&](std::int64_t i) {
        return static_cast<std::int64_t>(
            minor0 + FloorDiv(Int128 { 2 } * dMinor * i + steps, Int128 { 2 } * steps));
    };
    // The minor coordinate is monotone in i, so the steps where it is inside
    // form one run: find its first and last step by bisection.
    const bool rising = dMinor >= 0;
    const auto notYet = [&](std::int64_t i) { return rising ? minorAt(i) < minorLo : minorAt(i) >= minorHi; };
    const auto stillIn = [&](std::int64_t i) { return rising ? minorAt(i) < minorHi : minorAt(i) >= minorLo; };
    std::int64_t a = lo;
    std::int64_t b = hi + 1;
    while (a < b) {
        const std::int64_t m = a + (b - a) / 2;
        if (notYet(m))
            a = m + 1;
        else
            b = m;
    }
    const std::int64_t first = a;
    a = first;
    b = hi + 1;
    while (a < b) {
        const std::int64_t m = a + (b - a) / 2;
        if (stillIn(m))
            a = m + 1;
        else
            b = m;
    }
    const std::int64_t last = a - 1;

    QPolygon pixels;
    for (std::int64_t i = first; i <= last; ++i) {
        const auto major = static_cast<int>(major0 + sign * i);
        const auto minor = static_cast<int>(minorAt(i));
        pixels.append(xMajor ? QPoint { major, minor } : QPoint { minor, major });
    }
    return pixels;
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

namespace afx {

std::unique_ptr<DcState> NewDcState(DcState::Surface surface)
{
    auto dc = std::make_unique<DcState>();
    dc->surface = surface;
    dc->pen = StockHandle(BLACK_PEN);
    dc->brush = StockHandle(WHITE_BRUSH);
    dc->font = StockHandle(SYSTEM_FONT);
    if (surface == DcState::Surface::Memory) {
        auto bitmap = std::make_shared<GdiHandle>(GdiHandle::Kind::Bitmap);
        bitmap->image = QImage { 1, 1, QImage::Format_Mono };
        bitmap->image.setColorTable(MonoColours());
        bitmap->image.fill(0);
        dc->bitmap = bitmap;
        dc->defaultBitmap = bitmap;
    }
    return dc;
}

} // namespace afx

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
        return static_cast<int>(std::clamp<std::int64_t>(v, target.bounds.left() - margin,
            target.bounds.left() + std::int64_t { target.bounds.width() } + margin));
    };
    const auto clampY = [&](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, target.bounds.top() - margin,
            target.bounds.top() + std::int64_t { target.bounds.height() } + margin));
    };
    const QRect box { QPoint { clampX(l), clampY(t) }, QPoint { clampX(r) - 1, clampY(b) - 1 } };
    Paint(target, [&](QPainter& p) {
        p.fillRect(box, pen);
        if (r - l > 2 && b - t > 2)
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
    Paint(target, [&](QPainter& p) {
        p.setPen(QPen { pen, 0 });
        p.setBrush(brush);
        // An aliased outline of box (x, y, w, h) covers w + 1 columns, so this
        // leaves out the right and bottom edges of the box.
        p.drawEllipse(QRect { l, t, r - l - 1, b - t - 1 });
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
    const QPolygon pixels = LinePixels(target.bounds, QPoint { from.x, from.y }, QPoint { x, y });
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

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    // A memory context's format is that of its bitmap; every window's is the
    // display's, taken as 32-bit colour.
    QImage::Format format = QImage::Format_RGB32;
    if (pDC != nullptr && pDC->m_hDC != nullptr && pDC->m_hDC->surface == afx::DcState::Surface::Memory)
        format = pDC->m_hDC->bitmap->image.format();
    QImage image { nWidth, nHeight, format };
    if (image.isNull())
        return FALSE;
    if (format == QImage::Format_Mono)
        image.setColorTable(MonoColours());
    image.fill(0);
    auto handle = std::make_shared<afx::GdiHandle>(afx::GdiHandle::Kind::Bitmap);
    handle->image = std::move(image);
    return Attach(handle.get());
}
