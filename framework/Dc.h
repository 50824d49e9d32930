#pragma once

#include <memory>

#include "framework/GdiObject.h"
#include "framework/Rect.h"

class CDC;
class CWnd;

namespace afx {
class DcPeer;
enum class GdiKind;
void AttachDcPeer(CDC& dc, std::unique_ptr<DcPeer> peer);
} // namespace afx

// A device context: a memory context drawing into its selected bitmap, or a
// window's context. A new context has the stock black pen, the stock white
// brush and the stock system font selected, black text on an opaque white
// background, aligned at its top-left corner.
class CDC : public CObject {
public:
    CDC();
    ~CDC() override;

    HDC m_hDC { nullptr };
    HDC GetSafeHdc() const { return m_hDC; }

    // A memory context holding a 1 x 1 monochrome bitmap until another is selected.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // Each returns the object of the same kind that was selected before.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CBitmap* SelectObject(CBitmap* pBitmap);
    CGdiObject* SelectStockObject(int nIndex);

    // Outline in the pen, inside in the brush; right and bottom edges excluded.
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    // A line in the pen from the current position, which it includes, to (x, y),
    // which it excludes; (x, y) becomes the current position.
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    // The text cell's top-left corner at (x, y); nCount bytes of UTF-8.
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    // A one-pixel frame just inside the rectangle: top and left edges in the
    // first colour, right and bottom (and the two corners they end in) in the second.
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // One line of text (nCount bytes of UTF-8, -1 up to the terminator) placed
    // in the rectangle by DT_LEFT/DT_CENTER/DT_RIGHT and DT_TOP/DT_VCENTER/DT_BOTTOM,
    // clipped to it. Returns the text's height, 0 if nothing was drawn.
    int DrawText(LPCTSTR lpszString, int nCount, LPCRECT lpRect, UINT nFormat);
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF SetBkColor(COLORREF crColor);
    // OPAQUE fills behind text in the background colour, TRANSPARENT does not.
    int SetBkMode(int nBkMode);
    // CLR_INVALID outside the surface or for a window's context.
    COLORREF GetPixel(int x, int y) const;

protected:
    // Draws through peer from now on, after ending what the context held.
    void AttachPeer(std::unique_ptr<afx::DcPeer> peer);

private:
    friend void afx::AttachDcPeer(CDC& dc, std::unique_ptr<afx::DcPeer> peer);
    // A new bitmap takes the format of the context's surface.
    friend class CBitmap;
    // The object selected before, or null when the selection fails.
    CGdiObject* Select(afx::GdiKind kind, CGdiObject* object);
    void UseTextColours();

    // One selection slot a kind: what the surface draws with, and whether the
    // core holds it (objects selected here, a context's own first bitmap) or
    // it was there before (the stock objects).
    struct Slot {
        HGDIOBJ object { nullptr };
        bool held { false };
    };
    static constexpr int kSlots = 4;
    std::unique_ptr<afx::DcPeer> m_peer;
    Slot m_slots[kSlots] {};
    CPoint m_position;
    COLORREF m_textColour { RGB(0, 0, 0) };
    COLORREF m_backColour { RGB(255, 255, 255) };
    bool m_opaque { true };
};

// The context for painting a window in its WM_PAINT handler, between the
// system's BeginPaint and EndPaint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps {};

protected:
    CWnd* m_pWnd;
};
