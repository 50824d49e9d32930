#include "framework/ToolBar.h"

#include "framework/CmdUI.h"
#include "framework/Dc.h"
#include "framework/FrameWnd.h"
#include "framework/ResourceFile.h"
#include "framework/core/backend/Bars.h"

namespace {

// While a prompt shows, this timer sees whether the pointer is still over the
// bar: a tooltip of the same thread may take the one mouse-leave tracking a
// thread has, so WM_MOUSELEAVE alone can miss the pointer going.
constexpr UINT_PTR kFlyByTimer = 0xE001;
constexpr UINT kFlyByCheck = 200;

// A button as the routing sees it: enabled or greyed, checked or not.
class ButtonCmdUI final : public CCmdUI {
public:
    explicit ButtonCmdUI(afx::ToolBarPeer& peer)
        : m_peer { peer }
    {
    }
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        m_peer.Enable(static_cast<int>(m_nIndex), bOn != FALSE);
    }
    void SetCheck(int nCheck) override { m_peer.Check(static_cast<int>(m_nIndex), nCheck != 0); }

private:
    afx::ToolBarPeer& m_peer;
};

} // namespace

IMPLEMENT_DYNAMIC(CToolBar, CControlBar);

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSize)
    ON_MESSAGE(WM_NCPAINT, OnNcPaint)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_TIMER()
    ON_MESSAGE(WM_NOTIFY, OnNotify)
END_MESSAGE_MAP();

CToolBar::CToolBar() = default;

CToolBar::~CToolBar() = default;

afx::ToolBarPeer* CToolBar::Peer() const { return static_cast<afx::ToolBarPeer*>(m_peer.get()); }

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    m_dwCtrlStyle = dwCtrlStyle;
    const DWORD extra = afx::backend::ToolBarWindowStyle(dwStyle, dwCtrlStyle);
    if (!CreateBar(dwStyle, pParentWnd, nID, afx::backend::ToolBarClass(), extra))
        return FALSE;
    m_peer = afx::backend::MakeToolBarPeer(*this, dwCtrlStyle);
    // The gripper's band joins the window's frame where it lies outside the client area.
    Peer()->FrameChanged();
    if (m_pDockFrame != nullptr)
        m_pDockFrame->RecalcLayout();
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    if (m_hWnd == nullptr || Peer() == nullptr)
        return FALSE;
    std::optional<std::vector<UINT>> ids = Peer()->LoadButtons(nIDResource);
    if (!ids)
        return FALSE;
    m_ids = std::move(*ids);
    LayoutButtons();
    if (m_pDockFrame != nullptr)
        m_pDockFrame->RecalcLayout();
    return TRUE;
}

int CToolBar::GetCount() const { return static_cast<int>(m_ids.size()); }

UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_ids[static_cast<std::size_t>(nIndex)] : 0;
}

BOOL CToolBar::IsButtonEnabled(int nIndex) const
{
    if (GetItemID(nIndex) == 0 || Peer() == nullptr)
        return FALSE;
    return Peer()->IsEnabled(nIndex) ? TRUE : FALSE;
}

bool CToolBar::Horizontal() const { return m_bFloating || (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }

CRect CToolBar::GetGripperRect() const
{
    if (!ShowsGripper() || m_hWnd == nullptr || Peer() == nullptr)
        return CRect {};
    // The band along the bar's start, in client coordinates: before the
    // client area's origin where the gripper is non-client.
    const afx::ToolBarMetrics metrics = Peer()->Metrics();
    const int band = metrics.border + metrics.gripper;
    CRect window;
    GetWindowRect(&window);
    CPoint origin = window.TopLeft();
    ScreenToClient(&origin);
    return Horizontal() ? CRect { origin.x, origin.y, origin.x + band, origin.y + window.Height() }
                        : CRect { origin.x, origin.y, origin.x + window.Width(), origin.y + band };
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    if (Peer() == nullptr)
        return {};
    const afx::ToolBarMetrics metrics = Peer()->Metrics();
    const int grip = ShowsGripper() ? metrics.gripper : 0;
    // Laid out as asked now by a control that lays itself out: what it made of it.
    if ((bHorz != FALSE) == Horizontal() && GetCount() > 0) {
        if (const std::optional<CSize> laidOut = Peer()->LaidOutSize(); laidOut) {
            return bHorz ? CSize { grip + laidOut->cx, std::max<int>(metrics.button.cy, laidOut->cy) }
                         : CSize { std::max<int>(metrics.button.cx, laidOut->cx), grip + laidOut->cy };
        }
    }
    // Buttons end to end, separators between them.
    int length = 2 * metrics.border + grip;
    for (const UINT id : m_ids)
        length += id == 0 ? metrics.separator : (bHorz ? metrics.button.cx : metrics.button.cy);
    if (bHorz)
        return CSize { length, metrics.button.cy + 2 * metrics.border };
    return CSize { metrics.button.cx + 2 * metrics.border, length };
}

std::vector<CPoint> CToolBar::ItemOrigins() const
{
    std::vector<CPoint> origins;
    if (Peer() == nullptr)
        return origins;
    const afx::ToolBarMetrics metrics = Peer()->Metrics();
    const bool horz = Horizontal();
    // A gripper inside the client area comes first.
    int at = metrics.border + (ShowsGripper() && !metrics.nonClientGripper ? metrics.gripper : 0);
    for (const UINT id : m_ids) {
        origins.push_back(horz ? CPoint { at, metrics.border } : CPoint { metrics.border, at });
        at += id == 0 ? metrics.separator : (horz ? metrics.button.cx : metrics.button.cy);
    }
    return origins;
}

void CToolBar::LayoutButtons()
{
    if (Peer() != nullptr && m_hWnd != nullptr)
        Peer()->Arrange(Horizontal(), ItemOrigins());
}

void CToolBar::SetDockedSide(DWORD dwSide, bool floating)
{
    const bool wasHorizontal = Horizontal();
    const bool hadGripper = ShowsGripper();
    CControlBar::SetDockedSide(dwSide, floating);
    if (Peer() == nullptr)
        return;
    Peer()->SetFloating(floating);
    LayoutButtons();
    if (wasHorizontal != Horizontal() || hadGripper != ShowsGripper())
        Peer()->FrameChanged();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    if (Peer() == nullptr)
        return;
    ButtonCmdUI ui { *Peer() };
    for (int i = 0; i < GetCount(); ++i) {
        if (m_ids[static_cast<std::size_t>(i)] == 0)
            continue;
        ui.m_nID = m_ids[static_cast<std::size_t>(i)];
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

void CToolBar::DrawBar(CDC* pDC)
{
    if (Peer() == nullptr)
        return;
    const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const afx::ToolBarMetrics metrics = Peer()->Metrics();
    const int border = metrics.border;
    const bool horz = Horizontal();
    if (ShowsGripper()) {
        // Two raised ridges along the bar's short side.
        CRect client;
        GetClientRect(&client);
        for (int k = 0; k < 2; ++k) {
            const int offset = border + 1 + 3 * k;
            if (horz)
                pDC->Draw3dRect(offset, border, 3, client.Height() - 2 * border - 1, light, dark);
            else
                pDC->Draw3dRect(border, offset, client.Width() - 2 * border - 1, 3, light, dark);
        }
    }
    // Separators of a flat bar are etched lines, across the bar.
    if (!(m_dwCtrlStyle & TBSTYLE_FLAT))
        return;
    const std::vector<CPoint> origins = ItemOrigins();
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        if (m_ids[i] != 0)
            continue;
        const int mid = (horz ? origins[i].x : origins[i].y) + metrics.separator / 2 - 1;
        if (horz)
            pDC->Draw3dRect(mid, border, 1, metrics.button.cy - 1, dark, light);
        else
            pDC->Draw3dRect(border, mid, metrics.button.cx - 1, 1, dark, light);
    }
}

LRESULT CToolBar::OnNcCalcSize(WPARAM, LPARAM lParam)
{
    const LRESULT result = Default();
    // Both forms of the message start with the window's rectangle, which
    // becomes the client area's.
    if (ShowsGripper() && Peer() != nullptr)
        Peer()->ReserveGripper(*reinterpret_cast<RECT*>(lParam), Horizontal());
    return result;
}

LRESULT CToolBar::OnNcPaint(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    if (ShowsGripper() && Peer() != nullptr)
        Peer()->PaintGripper(Horizontal());
    return result;
}

void CToolBar::ShowFlyBy(UINT id)
{
    if (id == m_flyBy || m_pDockFrame == nullptr)
        return;
    m_flyBy = id;
    if (id != 0)
        m_pDockFrame->SetMessageText(id);
    else
        m_pDockFrame->SetMessageText(static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // Fly-by prompts: the button under the pointer names its command.
    if ((m_dwStyle & CBRS_FLYBY) && m_pDockFrame != nullptr && Peer() != nullptr) {
        const UINT id = GetItemID(Peer()->HitTest(point));
        if (id != m_flyBy) {
            ShowFlyBy(id);
            Peer()->TrackLeave();
            if (id != 0)
                SetTimer(kFlyByTimer, kFlyByCheck, nullptr);
        }
    }
    CControlBar::OnMouseMove(nFlags, point);
}

void CToolBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kFlyByTimer) {
        CControlBar::OnTimer(nIDEvent);
        return;
    }
    // Over the bar, whatever shows there (its own tooltip may).
    if (Peer() != nullptr && Peer()->PointerOver())
        return;
    KillTimer(kFlyByTimer);
    ShowFlyBy(0);
}

LRESULT CToolBar::OnMouseLeave(WPARAM, LPARAM)
{
    KillTimer(kFlyByTimer);
    ShowFlyBy(0);
    return Default();
}

LRESULT CToolBar::OnNotify(WPARAM, LPARAM lParam)
{
    const std::optional<UINT> asked = Peer() != nullptr ? Peer()->TooltipRequest(lParam) : std::nullopt;
    if (!asked)
        return Default();
    // A floating bar's tooltip shows while the program is active only: the
    // small frame never has the activation, so the control cannot tell.
    const bool shows = !m_bFloating || (m_pDockFrame != nullptr && afx::backend::ProgramActive(*m_pDockFrame));
    Peer()->AnswerTooltip(lParam, shows ? AfxLoadTooltip(*asked) : std::string {});
    return 0;
}
