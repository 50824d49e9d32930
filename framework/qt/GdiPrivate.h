#pragma once

// Inside the framework only: what drawing objects and device contexts hold,
// and the objects and contexts they start from.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <memory>

#include "framework/Dc.h"

namespace afx {

struct GdiHandle : std::enable_shared_from_this<GdiHandle> {
    enum class Kind { Pen, Brush, Bitmap, Font };

    explicit GdiHandle(Kind k)
        : kind { k }
    {
    }

    Kind kind;
    COLORREF colour { 0 };
    QImage image;
    QFont font;
    // The program's wrapper that owns this handle, if any, and its share.
    CGdiObject* owner { nullptr };
    std::shared_ptr<GdiHandle> ownerShare;
    // Returned by FromHandle when no program object owns the handle.
    std::unique_ptr<CGdiObject> standIn;
};

struct DcState {
    enum class Surface {
        Memory, // draws into the selected bitmap
        WindowPaint, // draws into a window while it paints
        WindowModel, // a window's context outside painting: a format, no surface
    };

    Surface surface { Surface::Memory };
    std::shared_ptr<GdiHandle> pen;
    std::shared_ptr<GdiHandle> brush;
    std::shared_ptr<GdiHandle> bitmap;
    std::shared_ptr<GdiHandle> font;
    // A memory context's first bitmap, kept so that selecting it back works.
    std::shared_ptr<GdiHandle> defaultBitmap;
    CPoint position;
    COLORREF textColour { RGB(0, 0, 0) };
    COLORREF backColour { RGB(255, 255, 255) };
    bool opaque { true };
    // WindowPaint: the window's painter, already moved to the client origin and
    // clipped to the client area, and the client area's size.
    QPainter* painter { nullptr };
    QSize clientSize;
};

// A new context of that surface with the default objects selected.
std::unique_ptr<DcState> NewDcState(DcState::Surface surface);

std::shared_ptr<GdiHandle> StockHandle(int fnObject);

// A new pen or brush of one colour.
std::shared_ptr<GdiHandle> NewSolid(GdiHandle::Kind kind, COLORREF colour);

// The palette of a monochrome bitmap: 0 is black, 1 white.
QList<QRgb> MonoColours();

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ToColorRef(QColor c)
{
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

} // namespace afx
