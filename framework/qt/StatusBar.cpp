#include "framework/StatusBar.h"
#include "framework/Dc.h"

#include <QApplication>
#include <QFontMetrics>

#include "framework/FrameWnd.h"
#include "framework/ResourceFile.h"
#include "framework/qt/Accessible.h"
#include "framework/qt/WndWidget.h"

namespace {

constexpr int kGap = 2; // between panes and at the bar's ends
constexpr int kTextPad = 3; // inside a pane, each side
constexpr int kTopBorder = 2; // CBRS_BORDER_TOP

QFontMetrics Metrics() { return QFontMetrics { QApplication::font() }; }

int PaneHeight() { return Metrics().height() + 2 * kTextPad - 2; }

} // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar);

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateBar(dwStyle, pParentWnd, nID); }

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    m_panes.clear();
    BOOL result = TRUE;
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        pane.id = lpIDArray[i];
        if (pane.id != ID_SEPARATOR) {
            const auto text = AfxLoadString(pane.id);
            if (!text) {
                result = FALSE;
                break;
            }
            pane.text = *text;
            pane.width = Metrics().horizontalAdvance(QString::fromStdString(*text));
        }
        m_panes.push_back(std::move(pane));
    }
    // The message pane starts with the idle prompt.
    if (!m_panes.empty() && m_panes[0].id == ID_SEPARATOR)
        m_panes[0].text = AfxLoadString(AFX_IDS_IDLEMESSAGE).value_or(std::string {});
    if (afx::WidgetOf(m_hWnd) != nullptr)
        afx::WidgetOf(m_hWnd)->update();
    return result;
}

void CStatusBar::ShowPaneText(int nIndex)
{
    afx::WidgetOf(m_hWnd)->update();
    afx::PaneTextChanged(*this, nIndex);
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    *lpRect = RECT {};
    if (nIndex < 0 || nIndex >= GetCount() || afx::WidgetOf(m_hWnd) == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int top = kTopBorder + kGap;
    const int bottom = client.Height() - kGap;
    // Indicators from the right; the first pane stretches over what is left.
    int right = client.Width() - kGap;
    for (int i = GetCount() - 1; i >= 0; --i) {
        const Pane& pane = m_panes[static_cast<std::size_t>(i)];
        const int width = i == 0 ? right - kGap : pane.width + 2 * kTextPad;
        if (i == nIndex) {
            *lpRect = RECT { right - width, top, right, bottom };
            return;
        }
        right -= width + kGap;
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL) { return CSize { 32767, kTopBorder + PaneHeight() + 2 * kGap }; }

void CStatusBar::DrawBar(CDC* pDC)
{
    pDC->SelectStockObject(DEFAULT_GUI_FONT);
    pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        // The message pane has no border of its own. The sunken frame leaves
        // the pane's last row and column to the bar.
        if (i != 0 || m_panes[0].id != ID_SEPARATOR)
            pDC->Draw3dRect(r.left, r.top, r.Width() - 1, r.Height() - 1, GetSysColor(COLOR_BTNSHADOW),
                GetSysColor(COLOR_BTNHIGHLIGHT));
        const CRect text { static_cast<int>(r.left) + kTextPad, static_cast<int>(r.top),
            static_cast<int>(r.right) - kTextPad, static_cast<int>(r.bottom) };
        const std::string pane = GetPaneText(i);
        pDC->DrawText(pane.c_str(), static_cast<int>(pane.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}
