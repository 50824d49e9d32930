#include "framework/qt/ToolBar.h"
#include "framework/Dc.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <memory>

#include "framework/CmdUI.h"
#include "framework/qt/QtCmdUI.h"
#include "framework/FrameWnd.h"
#include "framework/ResourceFile.h"
#include "framework/qt/ResourceImages.h"
#include "framework/qt/WindowSystem.h"
#include "framework/qt/WndWidget.h"

namespace {

constexpr int kBorder = 3;
constexpr int kGripper = 8;
constexpr int kSeparator = 8;
// A button is its image plus 7 pixels each way, as the classic toolbar has it.
constexpr int kButtonPad = 7;

// The outline that follows the pointer while a bar is dragged: where the bar
// would go if dropped now. A mask leaves only the frame, so what lies below
// shows through without a compositing window manager. Where no window can be
// placed (Wayland) it is drawn inside the frame, over its children.
class DragRect final : public QWidget {
public:
    explicit DragRect(QWidget* frame)
        : QWidget { afx::WindowsHaveScreenPositions() ? nullptr : frame,
            afx::WindowsHaveScreenPositions() ? Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                                              : Qt::Widget }
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor { 128, 128, 128 });
        setPalette(pal);
    }
    // A thin frame where the bar would dock, a thick one where it would float.
    void Track(const QRect& screen, bool docks)
    {
        const int thickness = docks ? 1 : 3;
        setGeometry(isWindow() ? screen : QRect { parentWidget()->mapFromGlobal(screen.topLeft()), screen.size() });
        const QRect inner = rect().adjusted(thickness, thickness, -thickness, -thickness);
        setMask(QRegion { rect() }.subtracted(QRegion { inner }));
        show();
        raise();
    }
};

// Esc ends a drag where it began. The keys go to the focus, which the drag
// leaves where it is, so a filter of the application sees them on their way.
class EscapeWatch final : public QObject {
public:
    explicit EscapeWatch(std::function<void()> cancel)
        : m_cancel { std::move(cancel) }
    {
        qApp->installEventFilter(this);
    }
    ~EscapeWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        if (type == QEvent::ShortcutOverride) {
            // Taken here, it is no shortcut of anyone else's.
            event->accept();
            return true;
        }
        // Called last: the cancel deletes this filter.
        const std::function<void()> cancel = m_cancel;
        cancel();
        return true;
    }

private:
    std::function<void()> m_cancel;
};

} // namespace

struct CToolBar::Impl final : QObject {
    struct Item {
        UINT id { 0 };
        QToolButton* button { nullptr }; // null for a separator
    };

    explicit Impl(CToolBar& bar)
        : m_bar { bar }
    {
    }
    ~Impl() override { delete dragRect.data(); }

    bool eventFilter(QObject* watched, QEvent* event) override;
    // A mouse event on what the bar is dragged by: its gripper while docked,
    // its small frame's caption while floating. `inBar` is the pointer in the
    // bar's own coordinates (above the bar on the caption).
    bool HandleEvent(QEvent* event, bool onHandle, QPoint inBar);

    CToolBar& m_bar;
    std::vector<Item> items;
    QSize image { 16, 15 };
    bool dragging { false };
    bool moved { false };
    QPoint pressGlobal;
    QPoint pressOffset; // the press in the bar's own coordinates
    // Inside the frame it goes with the frame's widget if that goes first.
    QPointer<DragRect> dragRect;
    std::unique_ptr<EscapeWatch> escape;
    // The small frame the bar floats in, whose caption it is dragged by.
    QPointer<QWidget> miniFrame;

    // Where the bar's top-left corner goes for a pointer at `global`: the
    // point it was held by stays under the pointer.
    QPoint Origin(QPoint global) const { return global - pressOffset; }
    void TrackDrag(CFrameWnd& frame, QPoint global);
    void EndDrag();
};

bool CToolBar::Impl::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove
        || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (watched == afx::WidgetOf(m_bar.m_hWnd)) {
        if (!mouse)
            return false;
        const CRect grip = m_bar.GetGripperRect();
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        return HandleEvent(event, QRect(grip.left, grip.top, grip.Width(), grip.Height()).contains(p), p);
    }
    if (watched == miniFrame.data() && m_bar.IsFloating() && afx::WidgetOf(m_bar.m_hWnd) != nullptr) {
        if (!mouse)
            return false;
        // The small frame's caption is the band above the bar, between its edges.
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QPoint inBar = afx::WidgetOf(m_bar.m_hWnd)->mapFrom(afx::WidgetOf(m_bar.m_hWnd)->window(), p);
        return HandleEvent(
            event, inBar.y() < 0 && inBar.x() >= 0 && inBar.x() < afx::WidgetOf(m_bar.m_hWnd)->width(), inBar);
    }
    // Fly-by prompts: the button under the pointer names its command.
    CFrameWnd* frame = m_bar.GetDockingFrame();
    if (frame == nullptr || !(m_bar.m_dwStyle & CBRS_FLYBY))
        return false;
    for (const Item& item : items) {
        if (item.button != watched)
            continue;
        if (event->type() == QEvent::Enter)
            frame->SetMessageText(item.id);
        else if (event->type() == QEvent::Leave)
            frame->SetMessageText(static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
    }
    return false;
}

void CToolBar::Impl::TrackDrag(CFrameWnd& frame, QPoint global)
{
    const DWORD side = frame.DockSideAt(CPoint { global.x(), global.y() }, &m_bar);
    const bool horz = side == 0 || side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
    const CSize size = m_bar.CalcFixedLayout(FALSE, horz);
    if (!dragRect)
        dragRect = new DragRect(afx::WidgetOf(frame.m_hWnd));
    dragRect->Track(QRect { Origin(global), QSize { size.cx, size.cy } }, side != 0);
}

void CToolBar::Impl::EndDrag()
{
    escape.reset();
    dragging = false;
    delete dragRect.data();
    afx::WidgetOf(m_bar.m_hWnd)->setCursor(Qt::ArrowCursor);
}

bool CToolBar::Impl::HandleEvent(QEvent* event, bool onHandle, QPoint inBar)
{
    CFrameWnd* frame = m_bar.GetDockingFrame();
    if (frame == nullptr)
        return false;
    const auto type = event->type();
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    switch (type) {
    case QEvent::MouseButtonDblClick:
        if (onHandle && m_bar.IsFloating()) {
            frame->OnFloatingCaptionDblClk(&m_bar);
            return true;
        }
        return onHandle;
    case QEvent::MouseButtonPress:
        if (!onHandle || mouse->button() != Qt::LeftButton)
            return false;
        dragging = true;
        moved = false;
        escape = std::make_unique<EscapeWatch>([this] { EndDrag(); });
        pressGlobal = global;
        pressOffset = inBar;
        afx::WidgetOf(m_bar.m_hWnd)->setCursor(Qt::SizeAllCursor);
        return true;
    case QEvent::MouseMove:
        if (!dragging)
            return false;
        // A click is not a drag: the outline waits until the pointer moves.
        if (!moved && (global - pressGlobal).manhattanLength() == 0)
            return true;
        moved = true;
        // Wayland lets no client place a window: the compositor moves the
        // small frame with the pointer itself, and ends the move.
        if (m_bar.IsFloating() && !afx::WindowsHaveScreenPositions()) {
            EndDrag();
            if (QWindow* window = afx::WidgetOf(m_bar.m_hWnd)->window()->windowHandle(); window != nullptr)
                window->startSystemMove();
            return true;
        }
        TrackDrag(*frame, global);
        return true;
    default:
        break;
    }
    if (!dragging)
        return false;
    EndDrag();
    // A click that moved nothing leaves a floating bar where it is, so that the
    // second click of a double-click lands on the caption again.
    if (m_bar.IsFloating() && global == pressGlobal)
        return true;
    const DWORD side = frame->DockSideAt(CPoint { global.x(), global.y() }, &m_bar);
    if (side != 0) {
        frame->DockControlBar(&m_bar, side);
    } else {
        const QPoint origin = Origin(global);
        frame->FloatControlBar(&m_bar, CPoint { origin.x(), origin.y() });
    }
    return true;
}

IMPLEMENT_DYNAMIC(CToolBar, CControlBar);

CToolBar::CToolBar()
    : m_impl { std::make_unique<Impl>(*this) }
{
}

CToolBar::~CToolBar()
{
    // The buttons go with the window; the filter must not outlive this object.
    if (afx::WidgetOf(m_hWnd) != nullptr)
        DestroyWindow();
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    m_dwCtrlStyle = dwCtrlStyle;
    if (!CreateBar(dwStyle, pParentWnd, nID))
        return FALSE;
    afx::WidgetOf(m_hWnd)->installEventFilter(m_impl.get());
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const CResourceFile* res = AfxGetResourceFile();
    if (afx::WidgetOf(m_hWnd) == nullptr || res == nullptr)
        return FALSE;
    const auto id = static_cast<std::uint16_t>(nIDResource);
    const std::optional<ToolBarLayout> layout = res->LoadToolBar(id);
    QImage bitmap = LoadBitmap(*res, id);
    if (!layout || bitmap.isNull() || layout->width == 0 || layout->height == 0)
        return FALSE;
    // Light grey is the face colour in toolbar bitmaps: it shows the bar's face.
    bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            if ((row[x] & 0xFFFFFF) == 0xC0C0C0)
                row[x] = 0;
        }
    }
    m_impl->image = QSize { layout->width, layout->height };
    int imageIndex = 0;
    for (const std::uint16_t command : layout->items) {
        if (command == ID_SEPARATOR) {
            m_impl->items.push_back({ 0, nullptr });
            continue;
        }
        const QRect cell { imageIndex * layout->width, 0, layout->width, layout->height };
        if (!bitmap.rect().contains(cell))
            return FALSE;
        ++imageIndex;
        auto* button = new QToolButton(afx::WidgetOf(m_hWnd));
        button->setIcon(QIcon { QPixmap::fromImage(bitmap.copy(cell)) });
        button->setIconSize(m_impl->image);
        button->setFixedSize(m_impl->image + QSize { kButtonPad, kButtonPad });
        button->setAutoRaise((m_dwCtrlStyle & TBSTYLE_FLAT) != 0);
        button->setFocusPolicy(Qt::NoFocus);
        // A screen reader names a button by its tooltip text, shown or not.
        button->setAccessibleName(QString::fromStdString(AfxLoadTooltip(command)));
        if (m_dwStyle & CBRS_TOOLTIPS)
            button->setToolTip(button->accessibleName());
        button->installEventFilter(m_impl.get());
        QPointer<afx::WndWidget> barWidget { afx::WidgetOf(m_hWnd) };
        QObject::connect(button, &QToolButton::clicked, button, [barWidget, command] {
            // The bar may be gone by the time the click is delivered.
            auto* bar = barWidget ? dynamic_cast<CToolBar*>(barWidget->Owner()) : nullptr;
            if (bar != nullptr && bar->GetDockingFrame() != nullptr)
                afx::Deliver(bar->GetDockingFrame(), WM_COMMAND, command, 0);
        });
        button->show();
        m_impl->items.push_back({ command, button });
    }
    LayoutButtons();
    if (CFrameWnd* frame = GetDockingFrame(); frame != nullptr)
        frame->RecalcLayout();
    return TRUE;
}

int CToolBar::GetCount() const { return static_cast<int>(m_impl->items.size()); }

UINT CToolBar::GetItemID(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_impl->items[static_cast<std::size_t>(nIndex)].id;
}

namespace afx {

struct ToolBarAccess {
    static QToolButton* Button(const CToolBar& bar, int nIndex)
    {
        if (nIndex < 0 || nIndex >= bar.GetCount())
            return nullptr;
        return bar.m_impl->items[static_cast<std::size_t>(nIndex)].button;
    }
};

} // namespace afx

QToolButton* AfxToolButtonOf(const CToolBar& bar, int nIndex) { return afx::ToolBarAccess::Button(bar, nIndex); }

BOOL CToolBar::IsButtonEnabled(int nIndex) const
{
    const QToolButton* button = AfxToolButtonOf(*this, nIndex);
    return button != nullptr && button->isEnabled();
}

bool CToolBar::Horizontal() const { return m_bFloating || (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }

CRect CToolBar::GetGripperRect() const
{
    if (!ShowsGripper() || afx::WidgetOf(m_hWnd) == nullptr)
        return CRect { 0, 0, 0, 0 };
    CRect client;
    GetClientRect(&client);
    if (Horizontal())
        return CRect { 0, 0, kBorder + kGripper, client.Height() };
    return CRect { 0, 0, client.Width(), kBorder + kGripper };
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    const int grip = ShowsGripper() ? kGripper : 0;
    const QSize button = m_impl->image + QSize { kButtonPad, kButtonPad };
    int length = 2 * kBorder + grip;
    for (const Impl::Item& item : m_impl->items)
        length += item.button == nullptr ? kSeparator : (bHorz ? button.width() : button.height());
    if (bHorz)
        return CSize { length, button.height() + 2 * kBorder };
    return CSize { button.width() + 2 * kBorder, length };
}

void CToolBar::LayoutButtons()
{
    const bool horz = Horizontal();
    const int grip = ShowsGripper() ? kGripper : 0;
    int at = kBorder + grip;
    for (const Impl::Item& item : m_impl->items) {
        if (item.button == nullptr) {
            at += kSeparator;
            continue;
        }
        if (horz) {
            item.button->move(at, kBorder);
            at += item.button->width();
        } else {
            item.button->move(kBorder, at);
            at += item.button->height();
        }
    }
    if (afx::WidgetOf(m_hWnd) != nullptr)
        afx::WidgetOf(m_hWnd)->update();
}

void CToolBar::SetDockedSide(DWORD dwSide, bool floating)
{
    CControlBar::SetDockedSide(dwSide, floating);
    // Floating, the bar is dragged and docked by its small frame's caption.
    if (floating && afx::WidgetOf(m_hWnd) != nullptr && afx::WidgetOf(m_hWnd)->window() != afx::WidgetOf(m_hWnd)
        && m_impl->miniFrame != afx::WidgetOf(m_hWnd)->window()) {
        m_impl->miniFrame = afx::WidgetOf(m_hWnd)->window();
        m_impl->miniFrame->installEventFilter(m_impl.get());
    }
    LayoutButtons();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (std::size_t i = 0; i < m_impl->items.size(); ++i) {
        const Impl::Item& item = m_impl->items[i];
        if (item.button == nullptr)
            continue;
        afx::QtCmdUI<QToolButton> ui { item.button };
        ui.m_nID = item.id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

void CToolBar::DrawBar(CDC* pDC)
{
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const bool horz = Horizontal();
    if (ShowsGripper()) {
        // Two raised ridges along the bar's short side.
        CRect client;
        GetClientRect(&client);
        for (int k = 0; k < 2; ++k) {
            const int offset = kBorder + 1 + 3 * k;
            const QRect ridge = horz ? QRect { offset, kBorder, 3, client.Height() - 2 * kBorder - 1 }
                                     : QRect { kBorder, offset, client.Width() - 2 * kBorder - 1, 3 };
            pDC->Draw3dRect(ridge.x(), ridge.y(), ridge.width(), ridge.height(), light, dark);
        }
    }
    // Separators of a flat bar are etched lines.
    if (!(m_dwCtrlStyle & TBSTYLE_FLAT))
        return;
    const QSize button = m_impl->image + QSize { kButtonPad, kButtonPad };
    int at = kBorder + (ShowsGripper() ? kGripper : 0);
    for (const Impl::Item& item : m_impl->items) {
        if (item.button != nullptr) {
            at += horz ? button.width() : button.height();
            continue;
        }
        const int mid = at + kSeparator / 2 - 1;
        const QRect line
            = horz ? QRect { mid, kBorder, 1, button.height() - 1 } : QRect { kBorder, mid, button.width() - 1, 1 };
        pDC->Draw3dRect(line.x(), line.y(), line.width(), line.height(), dark, light);
        at += kSeparator;
    }
}
