// The toolbar on this backend: a tool button per command on the bar's widget,
// placed where the core lays the items out. What the buttons see of the
// pointer reaches the bar as messages, as the buttons of a native toolbar
// are seen by that toolbar's window.

#include "framework/qt/ToolBar.h"

#include <QEnterEvent>
#include <QPointer>
#include <QToolButton>

#include "framework/FrameWnd.h"
#include "framework/ResourceFile.h"
#include "framework/WndClass.h"
#include "framework/core/backend/Bars.h"
#include "framework/core/backend/Message.h"
#include "framework/qt/ResourceImages.h"
#include "framework/qt/WndWidget.h"

namespace {

constexpr int kBorder = 3;
constexpr int kGripper = 8;
constexpr int kSeparator = 8;
// A button is its image plus 7 pixels each way, as the classic toolbar has it.
constexpr int kButtonPad = 7;

// A button of the bar. The pointer entering it is a move over the bar at the
// button's place, and leaving it a leave of the bar's, as the bar's own
// window would see them if the button were only drawn on it.
class BarButton final : public QToolButton {
public:
    BarButton(afx::WndWidget* bar, int index)
        : QToolButton { bar }
        , m_bar { bar }
        , m_index { index }
    {
    }

    int Index() const { return m_index; }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        QToolButton::enterEvent(event);
        const QPoint centre = geometry().center();
        if (m_bar)
            afx::Deliver(afx::MessageFor(m_bar->Owner(), WM_MOUSEMOVE, 0, MAKELPARAM(centre.x(), centre.y())));
    }
    void leaveEvent(QEvent* event) override
    {
        QToolButton::leaveEvent(event);
        if (m_bar)
            afx::Deliver(afx::MessageFor(m_bar->Owner(), WM_MOUSELEAVE, 0, 0));
    }

private:
    QPointer<afx::WndWidget> m_bar;
    int m_index;
};

class DrawnToolBar final : public afx::ToolBarPeer {
public:
    DrawnToolBar(CToolBar& bar, DWORD ctrlStyle)
        : m_bar { bar }
        , m_ctrlStyle { ctrlStyle }
    {
    }

    bool PaintsItself() const override { return false; }

    std::optional<std::vector<UINT>> LoadButtons(UINT nIDResource) override
    {
        const CResourceFile* res = AfxGetResourceFile();
        afx::WndWidget* widget = afx::WidgetOf(m_bar.m_hWnd);
        if (widget == nullptr || res == nullptr)
            return std::nullopt;
        const auto id = static_cast<std::uint16_t>(nIDResource);
        const std::optional<ToolBarLayout> layout = res->LoadToolBar(id);
        QImage bitmap = LoadBitmap(*res, id);
        if (!layout || bitmap.isNull() || layout->width == 0 || layout->height == 0)
            return std::nullopt;
        // Light grey is the face colour in toolbar bitmaps: it shows the bar's face.
        bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < bitmap.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
            for (int x = 0; x < bitmap.width(); ++x) {
                if ((row[x] & 0xFFFFFF) == 0xC0C0C0)
                    row[x] = 0;
            }
        }
        m_image = QSize { layout->width, layout->height };
        std::vector<UINT> ids;
        int imageIndex = 0;
        for (const std::uint16_t command : layout->items) {
            ids.push_back(command);
            if (command == ID_SEPARATOR) {
                m_buttons.emplace_back(nullptr);
                continue;
            }
            const QRect cell { imageIndex * layout->width, 0, layout->width, layout->height };
            if (!bitmap.rect().contains(cell))
                return std::nullopt;
            ++imageIndex;
            auto* button = new BarButton(widget, static_cast<int>(m_buttons.size()));
            button->setIcon(QIcon { QPixmap::fromImage(bitmap.copy(cell)) });
            button->setIconSize(m_image);
            button->setFixedSize(m_image + QSize { kButtonPad, kButtonPad });
            button->setAutoRaise((m_ctrlStyle & TBSTYLE_FLAT) != 0);
            button->setFocusPolicy(Qt::NoFocus);
            // A screen reader names a button by its tooltip text, shown or not.
            button->setAccessibleName(QString::fromStdString(AfxLoadTooltip(command)));
            if (m_bar.GetBarStyle() & CBRS_TOOLTIPS)
                button->setToolTip(button->accessibleName());
            QPointer<afx::WndWidget> barWidget { widget };
            QObject::connect(button, &QToolButton::clicked, button, [barWidget, command] {
                // The bar may be gone by the time the click is delivered.
                auto* bar = barWidget ? dynamic_cast<CToolBar*>(barWidget->Owner()) : nullptr;
                if (bar != nullptr && bar->GetDockingFrame() != nullptr)
                    afx::Deliver(afx::MessageFor(bar->GetDockingFrame(), WM_COMMAND, command, 0));
            });
            button->show();
            m_buttons.emplace_back(button);
        }
        return ids;
    }

    afx::ToolBarMetrics Metrics() const override
    {
        afx::ToolBarMetrics metrics;
        metrics.border = kBorder;
        metrics.gripper = kGripper;
        metrics.separator = kSeparator;
        metrics.button = CSize { m_image.width() + kButtonPad, m_image.height() + kButtonPad };
        return metrics;
    }

    std::optional<CSize> LaidOutSize() const override { return std::nullopt; }

    void Arrange(bool, const std::vector<CPoint>& origins) override
    {
        for (std::size_t i = 0; i < m_buttons.size() && i < origins.size(); ++i) {
            if (m_buttons[i])
                m_buttons[i]->move(origins[i].x, origins[i].y);
        }
        if (afx::WndWidget* widget = afx::WidgetOf(m_bar.m_hWnd); widget != nullptr)
            widget->update();
    }

    int HitTest(CPoint client) const override
    {
        for (std::size_t i = 0; i < m_buttons.size(); ++i) {
            if (m_buttons[i] && m_buttons[i]->geometry().contains(QPoint { client.x, client.y }))
                return static_cast<int>(i);
        }
        return -1;
    }

    bool IsEnabled(int index) const override
    {
        const QToolButton* button = Button(index);
        return button != nullptr && button->isEnabled();
    }

    void Enable(int index, bool enabled) override
    {
        if (QToolButton* button = Button(index); button != nullptr)
            button->setEnabled(enabled);
    }

    void Check(int index, bool checked) override
    {
        if (QToolButton* button = Button(index); button != nullptr) {
            button->setCheckable(true);
            button->setChecked(checked);
        }
    }

    // The small frame the bar floats in is the frame's; its caption tells
    // the bar of presses as the system's caption does.
    void SetFloating(bool) override { }
    void FrameChanged() override { }

    // Qt tells each button of the pointer leaving it, tooltips or not.
    bool PointerOver() const override { return true; }
    void TrackLeave() override { }

    // The gripper lies in the client area, drawn by the core.
    void ReserveGripper(RECT&, bool) const override { }
    void PaintGripper(bool) override { }

    // The buttons show their tooltips themselves.
    std::optional<UINT> TooltipRequest(LPARAM) const override { return std::nullopt; }
    void AnswerTooltip(LPARAM, const std::string&) override { }

private:
    QToolButton* Button(int index) const
    {
        if (index < 0 || index >= static_cast<int>(m_buttons.size()))
            return nullptr;
        return m_buttons[static_cast<std::size_t>(index)].data();
    }

    CToolBar& m_bar;
    DWORD m_ctrlStyle;
    QSize m_image { 16, 15 };
    std::vector<QPointer<QToolButton>> m_buttons; // null for a separator
};

} // namespace

QToolButton* AfxToolButtonOf(const CToolBar& bar, int nIndex)
{
    afx::WndWidget* widget = afx::WidgetOf(bar.m_hWnd);
    if (widget == nullptr)
        return nullptr;
    for (auto* child : widget->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (auto* button = dynamic_cast<BarButton*>(child); button != nullptr && button->Index() == nIndex)
            return button;
    }
    return nullptr;
}

LPCTSTR afx::backend::ToolBarClass() { return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW)); }

DWORD afx::backend::ToolBarWindowStyle(DWORD, DWORD) { return 0; }

std::unique_ptr<afx::ToolBarPeer> afx::backend::MakeToolBarPeer(CToolBar& bar, DWORD ctrlStyle)
{
    return std::make_unique<DrawnToolBar>(bar, ctrlStyle);
}
