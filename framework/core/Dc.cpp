#include "framework/Dc.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "framework/Wnd.h"
#include "framework/core/GdiHolds.h"
#include "framework/core/backend/Drawing.h"

namespace {

constexpr afx::GdiKind kSlotKinds[]
    = { afx::GdiKind::Pen, afx::GdiKind::Brush, afx::GdiKind::Bitmap, afx::GdiKind::Font };

constexpr int SlotOf(afx::GdiKind kind) { return static_cast<int>(kind); }
static_assert(SlotOf(afx::GdiKind::Font) == 3, "one slot a kind, Other has none");

} // namespace

void afx::AttachDcPeer(CDC& dc, std::unique_ptr<DcPeer> peer) { dc.AttachPeer(std::move(peer)); }

CDC* afx::NewWindowDc(HWND hWnd)
{
    std::unique_ptr<DcPeer> peer = backend::MakeWindowDcPeer(hWnd);
    if (!peer)
        return nullptr;
    auto* dc = new CDC;
    AttachDcPeer(*dc, std::move(peer));
    return dc;
}

int afx::ReleaseWindowDc(CDC* pDC)
{
    if (pDC == nullptr)
        return 0;
    const int released = pDC->DeleteDC();
    delete pDC;
    return released;
}

CDC::CDC() = default;

CDC::~CDC() { DeleteDC(); }

void CDC::AttachPeer(std::unique_ptr<afx::DcPeer> peer)
{
    DeleteDC();
    if (!peer)
        return;
    m_peer = std::move(peer);
    m_hDC = m_peer->Handle();
    for (afx::GdiKind kind : kSlotKinds)
        m_slots[SlotOf(kind)] = Slot { m_peer->Selected(kind), false };
    // A context's own first bitmap is held like a selected one: it goes when
    // the context has let it go and has ended.
    if (const HGDIOBJ own = m_peer->OwnBitmap();
        own != nullptr && own == m_slots[SlotOf(afx::GdiKind::Bitmap)].object) {
        afx::gdi::Hold(own);
        m_slots[SlotOf(afx::GdiKind::Bitmap)].held = true;
    }
    UseTextColours();
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_peer)
        return FALSE;
    std::unique_ptr<afx::DcPeer> peer = afx::backend::MakeMemoryDcPeer(pDC != nullptr ? pDC->m_peer.get() : nullptr);
    if (!peer)
        return FALSE;
    AttachPeer(std::move(peer));
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_peer)
        return FALSE;
    // The surface gives everything back first: only then are the objects it
    // held free to go.
    const BOOL ended = m_peer->End();
    const HGDIOBJ own = m_peer->OwnBitmap();
    m_peer.reset();
    m_hDC = nullptr;
    for (Slot& slot : m_slots) {
        if (slot.held)
            afx::gdi::Release(slot.object);
        slot = Slot {};
    }
    afx::gdi::DeleteWhenFree(own);
    m_position = CPoint {};
    m_textColour = RGB(0, 0, 0);
    m_backColour = RGB(255, 255, 255);
    m_opaque = true;
    return ended;
}

CGdiObject* CDC::Select(afx::GdiKind kind, CGdiObject* object)
{
    if (!m_peer || object == nullptr || object->m_hObject == nullptr)
        return nullptr;
    const HGDIOBJ handle = object->m_hObject;
    // Only a memory context holds a bitmap.
    if (afx::backend::KindOf(handle) != kind || (kind == afx::GdiKind::Bitmap && !m_peer->IsMemory()))
        return nullptr;
    Slot& slot = m_slots[SlotOf(kind)];
    if (slot.object == handle)
        return CGdiObject::FromHandle(handle);
    if (!m_peer->Select(kind, handle))
        return nullptr;
    afx::gdi::Hold(handle);
    const Slot previous = std::exchange(slot, Slot { handle, true });
    // The previous object was deleted while selected and has gone now: nothing
    // is left to return.
    if (previous.held && afx::gdi::Release(previous.object))
        return nullptr;
    return CGdiObject::FromHandle(previous.object);
}

CPen* CDC::SelectObject(CPen* pPen) { return static_cast<CPen*>(Select(afx::GdiKind::Pen, pPen)); }

CBrush* CDC::SelectObject(CBrush* pBrush) { return static_cast<CBrush*>(Select(afx::GdiKind::Brush, pBrush)); }

CBitmap* CDC::SelectObject(CBitmap* pBitmap) { return static_cast<CBitmap*>(Select(afx::GdiKind::Bitmap, pBitmap)); }

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    const HGDIOBJ stock = ::GetStockObject(nIndex);
    if (!m_peer || stock == nullptr)
        return nullptr;
    const afx::GdiKind kind = afx::backend::KindOf(stock);
    if (kind == afx::GdiKind::Other)
        return nullptr;
    return Select(kind, CGdiObject::FromHandle(stock));
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!m_peer)
        return FALSE;
    return m_peer->Rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    if (!m_peer)
        return FALSE;
    return m_peer->Ellipse(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

CPoint CDC::MoveTo(int x, int y)
{
    if (!m_peer)
        return {};
    return std::exchange(m_position, CPoint { x, y });
}

BOOL CDC::LineTo(int x, int y)
{
    if (!m_peer)
        return FALSE;
    const CPoint from = std::exchange(m_position, CPoint { x, y });
    return m_peer->Line(from, m_position);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    if (!m_peer || lpszString == nullptr || nCount < 0)
        return FALSE;
    return m_peer->TextAt(x, y, { lpszString, static_cast<std::size_t>(nCount) });
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    if (!m_peer || lpszString == nullptr || nCount < 0)
        return {};
    return m_peer->TextExtent({ lpszString, static_cast<std::size_t>(nCount) });
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // A source context that holds nothing copies nothing (the canvas before
    // its first drawing).
    if (!m_peer || (pSrcDC != nullptr && !pSrcDC->m_peer))
        return FALSE;
    return m_peer->BitBlt(x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_peer.get() : nullptr, xSrc, ySrc, dwRop);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    if (!m_peer || cx <= 0 || cy <= 0)
        return;
    m_peer->FillSolidRect(x, y, cx, cy, clr);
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
    if (!m_peer || lpszString == nullptr || lpRect == nullptr)
        return 0;
    const std::string_view text = nCount < 0 ? std::string_view { lpszString }
                                             : std::string_view { lpszString, static_cast<std::size_t>(nCount) };
    return m_peer->TextInBox(text, *lpRect, nFormat);
}

void CDC::UseTextColours()
{
    if (m_peer)
        m_peer->UseTextColours(m_textColour, m_backColour, m_opaque);
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    if (!m_peer)
        return CLR_INVALID;
    const COLORREF previous = std::exchange(m_textColour, crColor);
    UseTextColours();
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    if (!m_peer)
        return CLR_INVALID;
    const COLORREF previous = std::exchange(m_backColour, crColor);
    UseTextColours();
    return previous;
}

int CDC::SetBkMode(int nBkMode)
{
    if (!m_peer || (nBkMode != OPAQUE && nBkMode != TRANSPARENT))
        return 0;
    const bool wasOpaque = std::exchange(m_opaque, nBkMode == OPAQUE);
    UseTextColours();
    return wasOpaque ? OPAQUE : TRANSPARENT;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_peer || !m_peer->IsMemory())
        return CLR_INVALID;
    return m_peer->GetPixel(x, y);
}

CPaintDC::CPaintDC(CWnd* pWnd)
    : m_pWnd { pWnd }
{
    const HDC hDC = ::BeginPaint(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, &m_ps);
    if (hDC != nullptr)
        AttachPeer(afx::backend::MakeBorrowedDcPeer(hDC));
}

CPaintDC::~CPaintDC()
{
    // The context is EndPaint's to release; ending it here only gives back
    // what was selected into it.
    DeleteDC();
    ::EndPaint(m_pWnd != nullptr ? m_pWnd->GetSafeHwnd() : nullptr, &m_ps);
}
