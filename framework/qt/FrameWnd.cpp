#include "framework/FrameWnd.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <algorithm>
#include <map>

#include "framework/CmdUI.h"
#include "framework/qt/QtCmdUI.h"
#include "framework/ControlBar.h"
#include "framework/Platform.h"
#include "framework/ResourceFile.h"
#include "framework/StatusBar.h"
#include "framework/WinApp.h"
#include "framework/WndClass.h"
#include "framework/qt/WndWidget.h"

namespace {

// The frame behind a window handle, if the window still has its object.
CFrameWnd* FrameOf(const QPointer<afx::WndWidget>& widget)
{
    return widget ? dynamic_cast<CFrameWnd*>(widget->Owner()) : nullptr;
}

int QtKey(std::uint16_t vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk; // Qt's key codes for these are their characters
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    case 0x09: return Qt::Key_Tab;
    case 0x0D: return Qt::Key_Return;
    case 0x1B: return Qt::Key_Escape;
    case 0x20: return Qt::Key_Space;
    default: return 0;
    }
}

// The status-bar prompt of a command: its string up to the line feed.
std::string PromptOf(UINT id)
{
    const CResourceFile* res = AfxGetResourceFile();
    if (res == nullptr)
        return {};
    const std::string text = res->LoadString(id).value_or(std::string {});
    return text.substr(0, text.find('\n'));
}

DWORD SideOfDockBar(UINT nDockBarID)
{
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    default: return nDockBarID & CBRS_ALIGN_ANY;
    }
}

// The order in which sides take their bars, outermost first.
constexpr DWORD kSides[] = { CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT };

// A menu about to open asks the frame's routing for each command item.
void UpdateMenu(CFrameWnd& frame, QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu() != nullptr || !action->data().isValid())
            continue;
        afx::QtCmdUI<QAction> ui { action };
        ui.m_nID = action->data().toUInt();
        ui.DoUpdate(&frame, TRUE);
    }
}

} // namespace

struct CFrameWnd::Impl final : QObject {
    explicit Impl(CFrameWnd& frame) : m_frame { frame } { }
    bool eventFilter(QObject* watched, QEvent* event) override;

    CFrameWnd& m_frame;
    QPointer<QMenuBar> menuBar;
    std::map<CControlBar*, QPointer<QWidget>> miniFrames;
};

bool CFrameWnd::Impl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame.m_hWnd && event->type() == QEvent::Show) {
        // Showing a frame activates it, as SW_SHOW does; without a window
        // manager nothing else would.
        m_frame.m_hWnd->activateWindow();
        return false;
    }
    if (watched == m_frame.m_hWnd && event->type() == QEvent::WindowActivate) {
        // Activation gives the focus to the frame itself, as the platform's
        // default activation does; the frame's WM_SETFOCUS may pass it on.
        m_frame.m_hWnd->setFocus(Qt::ActiveWindowFocusReason);
        return false;
    }
    if (event->type() == QEvent::Close && watched != m_frame.m_hWnd) {
        // The close box of a floating bar's small frame hides the bar.
        event->ignore();
        static_cast<QWidget*>(watched)->hide();
        m_frame.RecalcLayout();
        return true;
    }
    return false;
}

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() : m_impl { std::make_unique<Impl>(*this) } { }

CFrameWnd::~CFrameWnd()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext*)
{
    m_nIDHelp = nIDResource;
    const CResourceFile* res = AfxGetResourceFile();
    std::string title = res != nullptr ? res->LoadString(nIDResource).value_or(std::string {}) : std::string {};
    title = title.substr(0, title.find('\n'));

    // The class the frame would get, asked of PreCreateWindow once. On Windows
    // the loader registers a copy carrying icon nIDResource; on Linux a window's
    // icon is the program's (see AfxWinInit), so the class is taken as it is.
    CREATESTRUCT probe;
    probe.style = static_cast<LONG>(dwDefaultStyle);
    if (!PreCreateWindow(probe))
        return FALSE;

    const CRect defaultRect { CW_USEDEFAULT, CW_USEDEFAULT, 0, 0 };
    // A failure destroys the window and deletes this object: nothing of it is
    // touched after a FALSE.
    if (!CreateEx(0, probe.lpszClass, title.c_str(), dwDefaultStyle, defaultRect, pParentWnd, 0))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A frame without documents never has an active view: its own maps first,
    // then the application's.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    BuildMenu();
    BuildAccelerators();
    m_hWnd->installEventFilter(m_impl.get());
    return 0;
}

void CFrameWnd::BuildMenu()
{
    const CResourceFile* res = AfxGetResourceFile();
    const auto items = res != nullptr ? res->LoadMenu(static_cast<std::uint16_t>(m_nIDHelp)) : std::nullopt;
    if (!items)
        return;
    auto* menuBar = new QMenuBar(m_hWnd);
    m_impl->menuBar = menuBar;
    QPointer<afx::WndWidget> frameWidget { m_hWnd };

    const auto fill = [&](auto& self, QMenu* menu, const std::vector<MenuItem>& entries) -> void {
        for (const MenuItem& entry : entries) {
            if (entry.separator) {
                menu->addSeparator();
                continue;
            }
            if (entry.IsPopup()) {
                self(self, menu->addMenu(QString::fromStdString(entry.text)), entry.items);
                continue;
            }
            // The text after a tab is the shortcut label; Qt's menus show it at
            // the right as well. No shortcut is bound to the item itself.
            QAction* action = menu->addAction(QString::fromStdString(entry.text));
            const UINT id = entry.id;
            action->setData(id);
            QObject::connect(action, &QAction::triggered, menu, [frameWidget, id] {
                if (CFrameWnd* frame = FrameOf(frameWidget); frame != nullptr)
                    frame->SendMessage(WM_COMMAND, id, 0);
            });
        }
        QObject::connect(menu, &QMenu::aboutToShow, menu, [frameWidget, menu] {
            if (CFrameWnd* frame = FrameOf(frameWidget); frame != nullptr)
                UpdateMenu(*frame, menu);
        });
        QObject::connect(menu, &QMenu::hovered, menu, [frameWidget](QAction* action) {
            CFrameWnd* frame = FrameOf(frameWidget);
            if (frame != nullptr && action->data().isValid())
                frame->SetMessageText(action->data().toUInt());
        });
        QObject::connect(menu, &QMenu::aboutToHide, menu, [frameWidget] {
            if (CFrameWnd* frame = FrameOf(frameWidget); frame != nullptr)
                frame->SetMessageText(static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
        });
    };
    for (const MenuItem& top : *items) {
        if (top.IsPopup())
            fill(fill, menuBar->addMenu(QString::fromStdString(top.text)), top.items);
    }
    menuBar->show();
}

void CFrameWnd::BuildAccelerators()
{
    const CResourceFile* res = AfxGetResourceFile();
    const auto table = res != nullptr ? res->LoadAccelerators(static_cast<std::uint16_t>(m_nIDHelp)) : std::nullopt;
    if (!table)
        return;
    QPointer<afx::WndWidget> frameWidget { m_hWnd };
    for (const AccelEntry& entry : *table) {
        // Only virtual-key entries: the program's table has no others.
        const int key = (entry.flags & AccelEntry::kVirtKey) ? QtKey(entry.key) : 0;
        if (key == 0)
            continue;
        Qt::KeyboardModifiers modifiers;
        if (entry.flags & AccelEntry::kShift)
            modifiers |= Qt::ShiftModifier;
        if (entry.flags & AccelEntry::kControl)
            modifiers |= Qt::ControlModifier;
        if (entry.flags & AccelEntry::kAlt)
            modifiers |= Qt::AltModifier;
        auto* shortcut = new QShortcut(QKeySequence { QKeyCombination { modifiers, static_cast<Qt::Key>(key) } }, m_hWnd);
        shortcut->setContext(Qt::WindowShortcut);
        const UINT id = entry.command;
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [frameWidget, id] {
            if (CFrameWnd* frame = FrameOf(frameWidget); frame != nullptr)
                frame->SendMessage(WM_COMMAND, id, 0);
        });
    }
}

void CFrameWnd::OnDestroy()
{
    CWnd::OnDestroy();
    m_impl->miniFrames.clear();
}

void CFrameWnd::PostNcDestroy()
{
    // The main window going ends the message loop.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    delete this;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

std::vector<CControlBar*> CFrameWnd::ControlBars() const
{
    std::vector<CControlBar*> bars;
    if (m_hWnd == nullptr)
        return bars;
    for (auto* child : m_hWnd->findChildren<QWidget*>()) {
        // WndWidget has no meta-object of its own: dynamic_cast tells it apart.
        auto* widget = dynamic_cast<afx::WndWidget*>(child);
        auto* bar = widget != nullptr ? dynamic_cast<CControlBar*>(widget->Owner()) : nullptr;
        if (bar != nullptr && bar->GetDockingFrame() == this)
            bars.push_back(bar);
    }
    return bars;
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CControlBar* bar : ControlBars()) {
        if (static_cast<UINT>(bar->GetDlgCtrlID()) == nID)
            return bar;
    }
    return nullptr;
}

CWnd* CFrameWnd::GetMessageBar() const { return GetControlBar(AFX_IDW_STATUS_BAR); }

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    if (auto* bar = dynamic_cast<CStatusBar*>(GetMessageBar()); bar != nullptr)
        bar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID) { SetMessageText(PromptOf(nID).c_str()); }

void CFrameWnd::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    DWORD side = SideOfDockBar(nDockBarID);
    if (side == 0) {
        // The first side, in the frame's order, that the bar names.
        for (DWORD candidate : kSides) {
            if (pBar->GetBarStyle() & candidate) {
                side = candidate;
                break;
            }
        }
    }
    if (side == 0 || !(m_dwDockStyle & side) || !(pBar->GetDockStyle() & side))
        return;
    const bool wasVisible = pBar->IsVisible() != FALSE;
    if (pBar->IsFloating()) {
        pBar->m_hWnd->setParent(m_hWnd);
        if (auto it = m_impl->miniFrames.find(pBar); it != m_impl->miniFrames.end()) {
            if (it->second)
                it->second->deleteLater();
            m_impl->miniFrames.erase(it);
        }
    }
    pBar->SetDockedSide(side, false);
    pBar->m_hWnd->setVisible(wasVisible);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    QPointer<QWidget>& mini = m_impl->miniFrames[pBar];
    if (!mini) {
        // The small frame of a floating bar: a tool window the frame owns.
        mini = new QWidget(m_hWnd, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        mini->installEventFilter(m_impl.get());
        pBar->m_hWnd->setParent(mini);
    }
    pBar->SetDockedSide(0, true);
    const CSize size = pBar->CalcFixedLayout(FALSE, TRUE);
    pBar->m_hWnd->setGeometry(0, 0, size.cx, size.cy);
    pBar->m_hWnd->show();
    mini->setFixedSize(size.cx, size.cy);
    mini->move(point.x, point.y);
    mini->show();
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    if (pBar->IsFloating())
        pBar->m_hWnd->window()->setVisible(bShow != FALSE);
    else
        pBar->m_hWnd->setVisible(bShow != FALSE);
    RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd == nullptr)
        return;
    QRect r = m_hWnd->ClientRect();
    if (m_impl->menuBar) {
        const int h = m_impl->menuBar->heightForWidth(r.width()) > 0 ? m_impl->menuBar->heightForWidth(r.width())
                                                                       : m_impl->menuBar->sizeHint().height();
        m_impl->menuBar->setGeometry(r.x(), r.y(), r.width(), h);
        r.setTop(r.top() + h);
    }
    std::vector<CControlBar*> bars = ControlBars();
    // Bars that do not dock (the status bar) are outermost, then each side's bars.
    std::stable_sort(bars.begin(), bars.end(), [](const CControlBar* a, const CControlBar* b) {
        const auto rank = [](const CControlBar* bar) {
            if (bar->GetDockStyle() == 0)
                return 0;
            const DWORD side = bar->GetDockedSide();
            for (int i = 0; i < 4; ++i) {
                if (side == kSides[i])
                    return 1 + i;
            }
            return 5;
        };
        return rank(a) < rank(b);
    });
    for (CControlBar* bar : bars) {
        if (bar->IsFloating() || bar->m_hWnd->isHidden())
            continue;
        const DWORD side = bar->GetDockedSide();
        const bool horz = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
        const CSize size = bar->CalcFixedLayout(FALSE, horz);
        switch (side) {
        case CBRS_ALIGN_TOP:
            bar->m_hWnd->setGeometry(r.left(), r.top(), r.width(), size.cy);
            r.setTop(r.top() + size.cy);
            break;
        case CBRS_ALIGN_BOTTOM:
            bar->m_hWnd->setGeometry(r.left(), r.bottom() + 1 - size.cy, r.width(), size.cy);
            r.setBottom(r.bottom() - size.cy);
            break;
        case CBRS_ALIGN_LEFT:
            bar->m_hWnd->setGeometry(r.left(), r.top(), size.cx, r.height());
            r.setLeft(r.left() + size.cx);
            break;
        case CBRS_ALIGN_RIGHT:
            bar->m_hWnd->setGeometry(r.right() + 1 - size.cx, r.top(), size.cx, r.height());
            r.setRight(r.right() - size.cx);
            break;
        default:
            break;
        }
    }
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST); pane != nullptr) {
        const QPoint origin = m_hWnd->ClientRect().topLeft();
        pane->MoveWindow(r.left() - origin.x(), r.top() - origin.y(), std::max(0, r.width()), std::max(0, r.height()));
    }
}

DWORD CFrameWnd::DockSideAt(CPoint screenPoint, const CControlBar* pBar) const
{
    if (m_hWnd == nullptr || pBar == nullptr)
        return 0;
    QRect area = m_hWnd->ClientRect();
    if (m_impl->menuBar)
        area.setTop(m_impl->menuBar->geometry().bottom() + 1);
    const QPoint p = m_hWnd->mapFromGlobal(QPoint { screenPoint.x, screenPoint.y });
    // Within this distance of a side (or beyond it, still over the frame) a
    // dropped bar docks there; further in, or off the frame, it floats.
    constexpr int kBand = 24;
    if (!area.adjusted(-kBand, -kBand, kBand, kBand).contains(p))
        return 0;
    const DWORD allowed = m_dwDockStyle & pBar->GetDockStyle();
    if (p.y() < area.top() + kBand && (allowed & CBRS_ALIGN_TOP))
        return CBRS_ALIGN_TOP;
    if (p.y() > area.bottom() - kBand && (allowed & CBRS_ALIGN_BOTTOM))
        return CBRS_ALIGN_BOTTOM;
    if (p.x() < area.left() + kBand && (allowed & CBRS_ALIGN_LEFT))
        return CBRS_ALIGN_LEFT;
    if (p.x() > area.right() - kBand && (allowed & CBRS_ALIGN_RIGHT))
        return CBRS_ALIGN_RIGHT;
    return 0;
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    for (CControlBar* bar : ControlBars()) {
        if (bar->IsVisible())
            bar->OnUpdateCmdUI(this, TRUE);
    }
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* bar = GetControlBar(nID);
    if (bar == nullptr)
        return FALSE;
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (bar == nullptr) {
        pCmdUI->m_bContinueRouting = TRUE;
        return;
    }
    pCmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int key = 0;
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS: key = VK_CAPITAL; break;
    case ID_INDICATOR_NUM: key = VK_NUMLOCK; break;
    case ID_INDICATOR_SCRL: key = VK_SCROLL; break;
    default: pCmdUI->m_bContinueRouting = TRUE; return;
    }
    pCmdUI->Enable((GetKeyState(key) & 1) != 0);
}
