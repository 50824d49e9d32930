#pragma once

#include "framework/Object.h"

class CDC;

// A drawing object: pen, brush or bitmap. The wrapper owns its object and
// deletes it in its destructor; a device context that still has the object
// selected keeps it alive until it is selected out, so deleting early is safe.
class CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override;

    HGDIOBJ m_hObject { nullptr };
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }

    BOOL DeleteObject();

    // The wrapper of a handle: the object that owns it, or a stand-in that lives
    // as long as the handle (stock objects, a context's first bitmap).
    static CGdiObject* FromHandle(HGDIOBJ hObject);

protected:
    // Takes a new object's handle: the wrapper now owns it. A null handle (the
    // system refused to make the object) leaves the wrapper as it was.
    BOOL Attach(HGDIOBJ hObject);
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // Only solid pens one pixel wide are drawn as such; wider ones draw one
    // pixel wide too, as the program asks for no other.
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor);
    BOOL CreateSolidBrush(COLORREF crColor);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CBitmap : public CGdiObject {
public:
    // A bitmap in the format of pDC: the display's 32-bit format for a window's
    // context, the format of its bitmap for a memory context (monochrome for a
    // fresh one). Its pixels start black.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};
