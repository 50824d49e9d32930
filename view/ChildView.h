#pragma once

#include "engine/Diagram.h"
#include "framework/Afxwin.h"

// The canvas view: owns the diagram, turns mouse input into edits of it, draws
// it into the 1024 x 768 canvas and copies the canvas to the screen on paint.
class CChildView : public CWnd {
public:
    CChildView() = default;
    ~CChildView() override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Repaints the whole canvas from the diagram; creates the canvas first time.
    void DrawDiagram();

    afx_msg void OnPaint();
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

    bool m_canvasReady { false };
    CDC m_memDC;
    CBitmap m_canvasBitmap;
    int m_dragIndex { -1 };
    bool m_dragging { false };
    Diagram m_diagram;
};
