#pragma once

// The canvas that the drawing rules make of a diagram's lists, drawn here pixel
// by pixel without the view, to hold the view's canvas against.
//
// The rules fix the frame, every box and position, the colours, which pixels a
// line covers (its first one but not its last), the clipping at the border and
// the order of the layers. They leave two things to the platform: which pixels
// of an ellipse's box its outline takes, and the glyphs of the stock font. Those
// are learned once from the framework drawing one ellipse of each size, and
// each label's text, alone on a scratch bitmap, and then stamped wherever the
// rules place them; a label's glyphs must stay inside its text cell, so that
// stamping them is exact.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Diagram.h"
#include "framework/Afxwin.h"

class RuleCanvas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    // The scratch bitmap takes the format of like's device (Windows draws
    // shapes on a bitmap of the screen's format as the canvas has it, not on a
    // memory context's monochrome one); none is the framework's default.
    explicit RuleCanvas(CDC* like = nullptr);

    // Where an exact line passes halfway between two pixels, the rules do not
    // say which of them it takes: this picture takes the one of the larger
    // minor coordinate, or with tiesBack the smaller.
    // The rules' picture of these lists, row by row.
    const std::vector<COLORREF>& Render(const Diagram& diagram, bool tiesBack = false);
    // Empty when the canvas holds exactly that picture; else where it differs.
    std::string Compare(const Diagram& diagram, const CDC& canvas);
    // The same for a canvas read back row by row; with eitherTie a pixel may
    // also be the one of the picture that takes the other halfway pixels.
    std::string Compare(const Diagram& diagram, const std::vector<COLORREF>& canvas, bool eitherTie = false);

    // What the rules write as the label of a cell of this area.
    static std::string LabelOf(double area);

private:
    struct Pixel {
        int dx, dy;
        COLORREF colour;
    };
    using Stamp = std::vector<Pixel>;

    template <class Draw> Stamp Learn(Draw&& draw, int cellWidth, int cellHeight);
    const Stamp& Label(const std::string& text);

    void Put(std::int64_t x, std::int64_t y, COLORREF colour);
    void Place(const Stamp& stamp, std::int64_t x, std::int64_t y);
    void Line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, COLORREF colour, bool tiesBack);

    CDC m_scratch;
    CBitmap m_scratchBitmap;
    Stamp m_site;
    Stamp m_vertex;
    std::map<std::string, Stamp> m_labels;
    std::vector<COLORREF> m_pixels;
};
