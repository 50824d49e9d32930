#pragma once

#include "framework/AfxTypes.h"

struct POINT {
    LONG x { 0 };
    LONG y { 0 };
};

using LPPOINT = POINT*;

struct SIZE {
    LONG cx { 0 };
    LONG cy { 0 };
};

class CPoint : public POINT {
public:
    constexpr CPoint() = default;
    constexpr CPoint(int initX, int initY) : POINT { initX, initY } { }
    constexpr bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
};

class CSize : public SIZE {
public:
    constexpr CSize() = default;
    constexpr CSize(int initCX, int initCY) : SIZE { initCX, initCY } { }
    constexpr bool operator==(const CSize& other) const { return cx == other.cx && cy == other.cy; }
};
