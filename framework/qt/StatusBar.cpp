// The status bar on this backend is drawn by the core (CStatusBar::DrawBar);
// the backend measures its texts and tells assistive technology of changes.

#include "framework/StatusBar.h"

#include <QApplication>
#include <QFontMetrics>

#include "framework/WndClass.h"
#include "framework/core/backend/Bars.h"
#include "framework/qt/Accessible.h"
#include "framework/qt/WndWidget.h"

namespace {

constexpr int kGap = 2; // between panes and at the bar's ends
constexpr int kTextPad = 3; // inside a pane, each side
constexpr int kTopBorder = 2; // CBRS_BORDER_TOP

QFontMetrics Metrics() { return QFontMetrics { QApplication::font() }; }

int PaneHeight() { return Metrics().height() + 2 * kTextPad - 2; }

class DrawnStatusBar final : public afx::StatusBarPeer {
public:
    explicit DrawnStatusBar(CStatusBar& bar)
        : m_bar { bar }
    {
    }

    bool PaintsItself() const override { return false; }

    afx::StatusBarMetrics Metrics() const override { return afx::StatusBarMetrics { kGap, kGap, kTextPad }; }

    int TextWidth(const std::string& text) const override
    {
        return ::Metrics().horizontalAdvance(QString::fromStdString(text));
    }

    CSize FixedSize() const override { return CSize { 32767, kTopBorder + PaneHeight() + 2 * kGap }; }

    void SetParts(const std::vector<int>&) override { Update(); }

    void ShowText(int index, const std::string&) override
    {
        Update();
        afx::PaneTextChanged(m_bar, index);
    }

    CRect ItemRect(int index, const std::vector<int>& rights) const override
    {
        CRect client;
        m_bar.GetClientRect(&client);
        // Each pane starts a gap after the one before it; the first a gap in.
        const int left = index == 0 ? kGap : rights[static_cast<std::size_t>(index) - 1] + kGap;
        return CRect { left, kTopBorder + kGap, rights[static_cast<std::size_t>(index)], client.Height() - kGap };
    }

private:
    void Update() const
    {
        if (afx::WndWidget* widget = afx::WidgetOf(m_bar.m_hWnd); widget != nullptr)
            widget->update();
    }

    CStatusBar& m_bar;
};

} // namespace

LPCTSTR afx::backend::StatusBarClass() { return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW)); }

DWORD afx::backend::StatusBarWindowStyle() { return 0; }

std::unique_ptr<afx::StatusBarPeer> afx::backend::MakeStatusBarPeer(CStatusBar& bar)
{
    return std::make_unique<DrawnStatusBar>(bar);
}
