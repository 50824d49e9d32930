#include "framework/core/backend/Drawing.h"

#include "framework/qt/GdiPrivate.h"

HGDIOBJ afx::backend::CreatePen(int style, int, COLORREF colour)
{
    // Only solid pens are drawn; every pen draws one pixel wide.
    if (style != PS_SOLID)
        return nullptr;
    return NewSolid(GdiKind::Pen, colour);
}

HGDIOBJ afx::backend::CreateSolidBrush(COLORREF colour) { return NewSolid(GdiKind::Brush, colour); }

HGDIOBJ afx::backend::CreateCompatibleBitmap(const DcPeer* format, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    QImage image { width, height, BitmapFormat(format) };
    if (image.isNull())
        return nullptr;
    if (image.format() == QImage::Format_Mono)
        image.setColorTable(MonoColours());
    image.fill(0);
    auto* bitmap = new HGDIOBJ__ { GdiKind::Bitmap };
    bitmap->image = std::move(image);
    return bitmap;
}

void afx::backend::DeleteGdiObject(HGDIOBJ object)
{
    if (object != nullptr && !object->stock)
        delete object;
}

afx::GdiKind afx::backend::KindOf(HGDIOBJ object) { return object != nullptr ? object->kind : GdiKind::Other; }
