#pragma once

// The canvas view with its state open to the tests, on either backend.

#include "view/ChildView.h"

class CTestView : public CChildView {
public:
    using CChildView::DrawDiagram;
    using CChildView::m_canvasBitmap;
    using CChildView::m_canvasReady;
    using CChildView::m_diagram;
    using CChildView::m_dragging;
    using CChildView::m_dragIndex;
    using CChildView::m_memDC;
};
