#include "framework/core/backend/Drawing.h"

#include <memory>
#include <string>

#include "framework/win32/Text.h"

namespace {

constexpr int kSlots = 4;

int SlotOf(afx::GdiKind kind) { return static_cast<int>(kind); }

UINT ObjectTypeOf(afx::GdiKind kind)
{
    switch (kind) {
    case afx::GdiKind::Pen:
        return OBJ_PEN;
    case afx::GdiKind::Brush:
        return OBJ_BRUSH;
    case afx::GdiKind::Bitmap:
        return OBJ_BITMAP;
    case afx::GdiKind::Font:
        return OBJ_FONT;
    case afx::GdiKind::Other:
        break;
    }
    return 0;
}

// A GDI device context. GDI keeps the selection itself, so each Select goes
// to it at once: an object that GDI still holds cannot be deleted.
class GdiDc final : public afx::DcPeer {
public:
    enum class Ending {
        Delete, // a memory context: this peer's own
        Release, // a window's own context, back to its window
        GiveBack, // the system's (BeginPaint's, WM_ERASEBKGND's): it frees the context itself
    };

    GdiDc(HDC hDC, Ending ending, HWND window)
        : m_hDC { hDC }
        , m_ending { ending }
        , m_window { window }
        , m_memory { GetObjectType(hDC) == OBJ_MEMDC }
    {
    }

    HDC Handle() const override { return m_hDC; }
    bool IsMemory() const override { return m_memory; }
    HGDIOBJ Selected(afx::GdiKind kind) const override
    {
        const UINT type = ObjectTypeOf(kind);
        return type != 0 ? GetCurrentObject(m_hDC, type) : nullptr;
    }
    // A memory context's first bitmap is the system's stock one.
    HGDIOBJ OwnBitmap() const override { return nullptr; }
    bool Select(afx::GdiKind kind, HGDIOBJ object) override
    {
        if (SlotOf(kind) >= kSlots)
            return false;
        const HGDIOBJ previous = ::SelectObject(m_hDC, object);
        if (previous == nullptr || previous == HGDI_ERROR)
            return false;
        // What the context held first goes back in before it ends.
        if (m_original[SlotOf(kind)] == nullptr)
            m_original[SlotOf(kind)] = previous;
        return true;
    }
    void UseTextColours(COLORREF text, COLORREF back, bool opaque) override
    {
        ::SetTextColor(m_hDC, text);
        ::SetBkColor(m_hDC, back);
        ::SetBkMode(m_hDC, opaque ? OPAQUE : TRANSPARENT);
    }
    BOOL End() override
    {
        for (HGDIOBJ original : m_original)
            if (original != nullptr)
                ::SelectObject(m_hDC, original);
        switch (m_ending) {
        case Ending::Delete:
            return ::DeleteDC(m_hDC);
        case Ending::Release:
            return ::ReleaseDC(m_window, m_hDC);
        case Ending::GiveBack:
            break;
        }
        return TRUE;
    }

    BOOL Rectangle(int left, int top, int right, int bottom) override
    {
        return ::Rectangle(m_hDC, left, top, right, bottom);
    }
    BOOL Ellipse(int left, int top, int right, int bottom) override
    {
        return ::Ellipse(m_hDC, left, top, right, bottom);
    }
    BOOL Line(CPoint from, CPoint to) override
    {
        return MoveToEx(m_hDC, from.x, from.y, nullptr) && ::LineTo(m_hDC, to.x, to.y);
    }
    BOOL TextAt(int x, int y, std::string_view text) override
    {
        const std::wstring wide = Widen(text);
        return TextOutW(m_hDC, x, y, wide.c_str(), static_cast<int>(wide.size()));
    }
    CSize TextExtent(std::string_view text) const override
    {
        SIZE size {};
        if (!text.empty()) {
            const std::wstring wide = Widen(text);
            GetTextExtentPoint32W(m_hDC, wide.c_str(), static_cast<int>(wide.size()), &size);
        }
        return { static_cast<int>(size.cx), static_cast<int>(size.cy) };
    }
    int TextInBox(std::string_view text, const RECT& box, UINT format) override
    {
        std::wstring wide = Widen(text);
        RECT r = box;
        // One line, as the framework's callers ask for nothing else.
        return ::DrawTextW(m_hDC, wide.data(), static_cast<int>(wide.size()), &r, format | DT_SINGLELINE);
    }
    BOOL BitBlt(int x, int y, int width, int height, const DcPeer* source, int xSrc, int ySrc, DWORD rop) override
    {
        return ::BitBlt(m_hDC, x, y, width, height, source != nullptr ? source->Handle() : nullptr, xSrc, ySrc, rop);
    }
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) override
    {
        // An opaque empty text fills a rectangle in one colour without a brush.
        const COLORREF previous = ::SetBkColor(m_hDC, colour);
        const RECT r { x, y, x + cx, y + cy };
        ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
        ::SetBkColor(m_hDC, previous);
    }
    COLORREF GetPixel(int x, int y) const override { return ::GetPixel(m_hDC, x, y); }

private:
    static std::wstring Widen(std::string_view text)
    {
        return afx::win32::Widen(text.data(), static_cast<int>(text.size()));
    }

    HDC m_hDC;
    Ending m_ending;
    HWND m_window;
    bool m_memory;
    HGDIOBJ m_original[kSlots] {};
};

} // namespace

std::unique_ptr<afx::DcPeer> afx::backend::MakeMemoryDcPeer(const DcPeer* like)
{
    const HDC hDC = ::CreateCompatibleDC(like != nullptr ? like->Handle() : nullptr);
    if (hDC == nullptr)
        return nullptr;
    return std::make_unique<GdiDc>(hDC, GdiDc::Ending::Delete, nullptr);
}

std::unique_ptr<afx::DcPeer> afx::backend::MakeWindowDcPeer(HWND hWnd)
{
    const HDC hDC = hWnd != nullptr ? ::GetDC(hWnd) : nullptr;
    if (hDC == nullptr)
        return nullptr;
    return std::make_unique<GdiDc>(hDC, GdiDc::Ending::Release, hWnd);
}

std::unique_ptr<afx::DcPeer> afx::backend::MakeBorrowedDcPeer(HDC hDC)
{
    if (hDC == nullptr)
        return nullptr;
    return std::make_unique<GdiDc>(hDC, GdiDc::Ending::GiveBack, nullptr);
}
