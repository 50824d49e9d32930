#pragma once

// Drawing: what the core's CDC and GDI objects ask of a backend, and what the
// core gives a backend that wraps a context of its own. The core keeps every
// context's selection, current position and text colours, checks the
// arguments and answers what each call returns; a backend makes the objects
// and draws with what the core tells it was selected.

#include <memory>
#include <string_view>

#include "framework/Point.h"

class CDC;

namespace afx {

// What a drawing object is; what FromHandle's stand-in is, what a slot takes.
enum class GdiKind { Pen, Brush, Bitmap, Font, Other };

// The drawing surface of one device context: a window's paint, a window's own
// context, a memory context holding a bitmap. Coordinates are the context's.
// The core calls a primitive only on a live peer, with its arguments checked
// and boxes ordered (left <= right, top <= bottom).
class DcPeer {
public:
    virtual ~DcPeer() = default;

    // The handle that CDC::m_hDC shows for this context.
    virtual HDC Handle() const = 0;
    // A memory context draws into its bitmap and may read pixels back; a
    // window's does neither.
    virtual bool IsMemory() const = 0;
    // The object of that kind the surface draws with before any Select.
    virtual HGDIOBJ Selected(GdiKind kind) const = 0;
    // A bitmap the context made for itself (a memory context's first), which
    // the core deletes once no context holds it; null if there is none.
    virtual HGDIOBJ OwnBitmap() const = 0;
    // Draw with the object from now on; false leaves the previous one in use.
    // The core has checked the object's kind (and that a bitmap goes into a
    // memory context) and keeps the object alive while it is selected.
    virtual bool Select(GdiKind kind, HGDIOBJ object) = 0;
    // The colours and background mode of the text primitives from now on.
    virtual void UseTextColours(COLORREF text, COLORREF back, bool opaque) = 0;
    // Gives back to the system what the context took; the core calls it once,
    // before the peer goes. Its answer is DeleteDC's (ReleaseDC's for a
    // window's own context).
    virtual BOOL End() = 0;

    // Outline in the pen, inside in the brush, right and bottom edges left out.
    virtual BOOL Rectangle(int left, int top, int right, int bottom) = 0;
    virtual BOOL Ellipse(int left, int top, int right, int bottom) = 0;
    // A line in the pen, its first pixel drawn, its last not.
    virtual BOOL Line(CPoint from, CPoint to) = 0;
    // UTF-8 text in the selected font, the cell's top-left corner at (x, y).
    virtual BOOL TextAt(int x, int y, std::string_view text) = 0;
    virtual CSize TextExtent(std::string_view text) const = 0;
    // One line placed in the rectangle by DT_* flags and clipped to it; its height.
    virtual int TextInBox(std::string_view text, const RECT& box, UINT format) = 0;
    // A copy from source (null for operations that take none) by the raster
    // operation; the surface decides which operations it has.
    virtual BOOL BitBlt(int x, int y, int width, int height, const DcPeer* source, int xSrc, int ySrc, DWORD rop) = 0;
    // The rectangle (cx, cy > 0) in one colour, whatever is selected.
    virtual void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) = 0;
    // A memory context's pixel; CLR_INVALID outside its bitmap.
    virtual COLORREF GetPixel(int x, int y) const = 0;
};

// Given by the core to a backend.

// The context draws through peer from now on (a backend's own contexts: the
// context of WM_ERASEBKGND); what it held before is ended first.
void AttachDcPeer(CDC& dc, std::unique_ptr<DcPeer> peer);
// CWnd::GetDC and ReleaseDC, written once: a new context drawing into the
// window (null if the backend makes none), and ending and deleting it.
CDC* NewWindowDc(HWND hWnd);
int ReleaseWindowDc(CDC* pDC);

} // namespace afx

namespace afx::backend {

// A memory context in the format of like (the display's when null), holding a
// 1 x 1 monochrome bitmap, the stock black pen, white brush and system font.
std::unique_ptr<DcPeer> MakeMemoryDcPeer(const DcPeer* like);
// The window's own context, outside painting; null for no window. Its End
// releases it to the window.
std::unique_ptr<DcPeer> MakeWindowDcPeer(HWND hWnd);
// A context that the system handed out (BeginPaint's, WM_ERASEBKGND's) and
// takes back itself: End only gives back what was selected into it.
std::unique_ptr<DcPeer> MakeBorrowedDcPeer(HDC hDC);

// New drawing objects, or null when the system refuses: a pen, a solid brush,
// a bitmap in the format of the context (the display's when null), its pixels black.
HGDIOBJ CreatePen(int style, int width, COLORREF colour);
HGDIOBJ CreateSolidBrush(COLORREF colour);
HGDIOBJ CreateCompatibleBitmap(const DcPeer* format, int width, int height);
// Frees an object the core made and no context holds any longer.
void DeleteGdiObject(HGDIOBJ object);
// The kind of any live object, stock objects included.
GdiKind KindOf(HGDIOBJ object);

} // namespace afx::backend
