#pragma once

// Inside the Qt backend only: what its drawing objects and device contexts
// are, and the objects they start from.

#include <QFont>
#include <QImage>
#include <QPainter>

#include "framework/core/backend/Drawing.h"

// A drawing object: HGDIOBJ (and HPEN, HBRUSH, HBITMAP, HFONT) names one.
struct HGDIOBJ__ {
    explicit HGDIOBJ__(afx::GdiKind k)
        : kind { k }
    {
    }

    afx::GdiKind kind;
    COLORREF colour { 0 };
    QImage image;
    QFont font;
    // Stock objects live as long as the process and are never deleted.
    bool stock { false };
};

// What a context draws into: HDC names one. A window's paint draws through
// the window's painter, already moved to the client origin and clipped to the
// client area; other contexts have no painter.
struct HDC__ {
    QPainter* painter { nullptr };
    QSize clientSize;
};

namespace afx {

HGDIOBJ StockHandle(int fnObject);

// A new pen or brush of one colour.
HGDIOBJ NewSolid(GdiKind kind, COLORREF colour);

// The palette of a monochrome bitmap: 0 is black, 1 white.
QList<QRgb> MonoColours();

// The format of a new bitmap compatible with the context: its bitmap's for a
// memory context, the display's 32-bit colour for any other (or none).
QImage::Format BitmapFormat(const DcPeer* like);

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ToColorRef(QColor c)
{
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

} // namespace afx
