#include "framework/Dc.h"

#include "framework/Wnd.h"
#include "framework/win32/GdiPending.h"
#include "framework/win32/Text.h"

namespace {

template <class T> T* Select(HDC hDC, CGdiObject* pObject)
{
    if (hDC == nullptr || pObject == nullptr || pObject->m_hObject == nullptr)
        return nullptr;
    HGDIOBJ previous = ::SelectObject(hDC, pObject->m_hObject);
    if (previous == nullptr || previous == HGDI_ERROR)
        return nullptr;
    auto* wrapper = static_cast<T*>(CGdiObject::FromHandle(previous));
    afx::win32::Released(previous);
    return wrapper;
}

} // namespace

CDC::~CDC() { DeleteDC(); }

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC != nullptr)
        return FALSE;
    m_hDC = ::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr);
    return m_hDC != nullptr ? TRUE : FALSE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    // Only a memory context is this object's own; a window's goes back to its
    // window (ReleaseDC, EndPaint) and never comes here still set.
    const BOOL deleted = GetObjectType(m_hDC) == OBJ_MEMDC ? ::DeleteDC(m_hDC) : FALSE;
    m_hDC = nullptr;
    afx::win32::RetryPending();
    return deleted;
}

void CDC::AttachState(HDC state) { m_hDC = state; }

CPen* CDC::SelectObject(CPen* pPen) { return Select<CPen>(m_hDC, pPen); }
CBrush* CDC::SelectObject(CBrush* pBrush) { return Select<CBrush>(m_hDC, pBrush); }
CBitmap* CDC::SelectObject(CBitmap* pBitmap) { return Select<CBitmap>(m_hDC, pBitmap); }

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ stock = GetStockObject(nIndex);
    if (m_hDC == nullptr || stock == nullptr)
        return nullptr;
    HGDIOBJ previous = ::SelectObject(m_hDC, stock);
    if (previous == nullptr || previous == HGDI_ERROR)
        return nullptr;
    CGdiObject* wrapper = CGdiObject::FromHandle(previous);
    afx::win32::Released(previous);
    return wrapper;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return m_hDC != nullptr && ::Rectangle(m_hDC, x1, y1, x2, y2); }

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return m_hDC != nullptr && ::Ellipse(m_hDC, x1, y1, x2, y2); }

CPoint CDC::MoveTo(int x, int y)
{
    POINT previous {};
    if (m_hDC != nullptr)
        MoveToEx(m_hDC, x, y, &previous);
    return { static_cast<int>(previous.x), static_cast<int>(previous.y) };
}

BOOL CDC::LineTo(int x, int y) { return m_hDC != nullptr && ::LineTo(m_hDC, x, y); }

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    if (m_hDC == nullptr || lpszString == nullptr || nCount < 0)
        return FALSE;
    const std::wstring text = afx::win32::Widen(lpszString, nCount);
    return TextOutW(m_hDC, x, y, text.c_str(), static_cast<int>(text.size()));
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size {};
    if (m_hDC != nullptr && lpszString != nullptr && nCount > 0) {
        const std::wstring text = afx::win32::Widen(lpszString, nCount);
        GetTextExtentPoint32W(m_hDC, text.c_str(), static_cast<int>(text.size()), &size);
    }
    return { static_cast<int>(size.cx), static_cast<int>(size.cy) };
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    if (m_hDC == nullptr)
        return FALSE;
    // A source context that holds nothing copies nothing (the canvas before
    // its first drawing).
    if (pSrcDC != nullptr && pSrcDC->m_hDC == nullptr)
        return FALSE;
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    if (m_hDC == nullptr)
        return;
    // An opaque empty text fills a rectangle in one colour without a brush.
    const COLORREF previous = ::SetBkColor(m_hDC, clr);
    const RECT r { x, y, x + cx, y + cy };
    ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, previous);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (m_hDC == nullptr || GetObjectType(m_hDC) != OBJ_MEMDC)
        return CLR_INVALID;
    return ::GetPixel(m_hDC, x, y);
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
    if (m_hDC == nullptr || lpszString == nullptr || lpRect == nullptr)
        return 0;
    std::wstring text = afx::win32::Widen(lpszString, nCount);
    RECT r = *lpRect;
    // One line, as the framework's callers ask for nothing else.
    return ::DrawTextW(m_hDC, text.data(), static_cast<int>(text.size()), &r, nFormat | DT_SINGLELINE);
}

COLORREF CDC::SetTextColor(COLORREF crColor) { return m_hDC != nullptr ? ::SetTextColor(m_hDC, crColor) : CLR_INVALID; }

COLORREF CDC::SetBkColor(COLORREF crColor) { return m_hDC != nullptr ? ::SetBkColor(m_hDC, crColor) : CLR_INVALID; }

int CDC::SetBkMode(int nBkMode) { return m_hDC != nullptr ? ::SetBkMode(m_hDC, nBkMode) : 0; }
