#pragma once

#include "framework/AfxTypes.h"

// The system's POINT and SIZE need not zero themselves, so these do.
class CPoint : public POINT {
public:
    constexpr CPoint()
        : POINT { 0, 0 }
    {
    }
    constexpr CPoint(int initX, int initY)
        : POINT { initX, initY }
    {
    }
    constexpr bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
};

class CSize : public SIZE {
public:
    constexpr CSize()
        : SIZE { 0, 0 }
    {
    }
    constexpr CSize(int initCX, int initCY)
        : SIZE { initCX, initCY }
    {
    }
    constexpr bool operator==(const CSize& other) const { return cx == other.cx && cy == other.cy; }
};
