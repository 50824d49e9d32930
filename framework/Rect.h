#pragma once

#include "framework/Point.h"

// Right and bottom are outside the rectangle, as everywhere in the framework.
class CRect : public RECT {
public:
    constexpr CRect()
        : RECT { 0, 0, 0, 0 }
    {
    }
    constexpr CRect(int l, int t, int r, int b)
        : RECT { l, t, r, b }
    {
    }
    constexpr CRect(const RECT& r)
        : RECT { r }
    {
    }
    constexpr int Width() const { return static_cast<int>(right - left); }
    constexpr int Height() const { return static_cast<int>(bottom - top); }
    constexpr CSize Size() const { return { Width(), Height() }; }
    constexpr CPoint TopLeft() const { return { static_cast<int>(left), static_cast<int>(top) }; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
