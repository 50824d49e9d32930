#include "framework/core/backend/Drawing.h"

HGDIOBJ afx::backend::CreatePen(int style, int width, COLORREF colour) { return ::CreatePen(style, width, colour); }

HGDIOBJ afx::backend::CreateSolidBrush(COLORREF colour) { return ::CreateSolidBrush(colour); }

HGDIOBJ afx::backend::CreateCompatibleBitmap(const DcPeer* format, int width, int height)
{
    if (format != nullptr)
        return ::CreateCompatibleBitmap(format->Handle(), width, height);
    // No context given: the display's format, as a window's context has it.
    const HDC screen = ::GetDC(nullptr);
    if (screen == nullptr)
        return nullptr;
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

void afx::backend::DeleteGdiObject(HGDIOBJ object) { ::DeleteObject(object); }

afx::GdiKind afx::backend::KindOf(HGDIOBJ object)
{
    switch (GetObjectType(object)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return GdiKind::Pen;
    case OBJ_BRUSH:
        return GdiKind::Brush;
    case OBJ_BITMAP:
        return GdiKind::Bitmap;
    case OBJ_FONT:
        return GdiKind::Font;
    default:
        return GdiKind::Other;
    }
}
