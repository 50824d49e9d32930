// A backend with no windows, for the core's own tests: a third implementation
// of the contract (framework/core/backend/), enough for the core's creation,
// destruction, dispatch, start-up and idle logic. Like Qt, it has no window
// system that sends messages, so it sends what Windows would. Its default
// processing records each message so that tests can see what reached it.

#include "tests/core/TestBackend.h"

#include <algorithm>
#include <set>
#include <string>

#include "framework/WinApp.h"
#include "framework/core/Backend.h"
#include "framework/core/backend/Frame.h"

std::vector<UINT> g_defaultMessages;

namespace {

class TestPeer;
// The peers alive now: a handler may end any of them.
std::set<const TestPeer*> g_live;
CWnd* g_focus = nullptr;
std::set<std::string> g_classes;

// A window of this backend is its peer; the handle names it, on every platform.
class TestPeer final : public afx::WindowPeer {
public:
    TestPeer(CWnd& owner, const CREATESTRUCT& cs, TestPeer* parent)
        : m_owner { owner }
        , m_parent { parent }
        , m_rect { cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy }
        , m_style { static_cast<DWORD>(cs.style) }
        , m_exStyle { cs.dwExStyle }
        , m_id { parent != nullptr ? static_cast<int>(reinterpret_cast<UINT_PTR>(cs.hMenu)) : 0 }
    {
        if (m_parent != nullptr)
            m_parent->m_children.push_back(this);
        g_live.insert(this);
    }
    ~TestPeer() override
    {
        g_live.erase(this);
        if (g_focus == &m_owner)
            g_focus = nullptr;
        if (m_parent != nullptr && g_live.count(m_parent) != 0)
            m_parent->m_children.erase(std::find(m_parent->m_children.begin(), m_parent->m_children.end(), this));
        for (TestPeer* child : m_children)
            child->m_parent = nullptr;
    }

    static TestPeer* Of(HWND hWnd) { return reinterpret_cast<TestPeer*>(hWnd); }
    CWnd& Owner() const { return m_owner; }
    // The window and its descendants, each parent before its children.
    void Collect(std::vector<HWND>& windows)
    {
        windows.push_back(Handle());
        for (TestPeer* child : m_children)
            child->Collect(windows);
    }

    HWND Handle() const override { return reinterpret_cast<HWND>(const_cast<TestPeer*>(this)); }
    bool Show(int nCmdShow) override
    {
        const bool was = (m_style & WS_VISIBLE) != 0;
        m_style = nCmdShow == SW_HIDE ? m_style & ~static_cast<DWORD>(WS_VISIBLE) : m_style | WS_VISIBLE;
        return was;
    }
    void Update() override { }
    bool IsVisible() const override { return (m_style & WS_VISIBLE) && (m_parent == nullptr || m_parent->IsVisible()); }
    void Move(int x, int y, int cx, int cy, bool) override { m_rect = RECT { x, y, x + cx, y + cy }; }
    RECT ClientRect() const override { return RECT { 0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top }; }
    RECT WindowRect() const override
    {
        const POINT origin = ClientToScreen(POINT { 0, 0 });
        return RECT { origin.x, origin.y, origin.x + m_rect.right - m_rect.left,
            origin.y + m_rect.bottom - m_rect.top };
    }
    POINT ClientToScreen(POINT point) const override
    {
        const POINT base = m_parent != nullptr ? m_parent->ClientToScreen(POINT { 0, 0 }) : POINT { 0, 0 };
        return POINT { point.x + base.x + m_rect.left, point.y + base.y + m_rect.top };
    }
    POINT ScreenToClient(POINT point) const override
    {
        const POINT origin = ClientToScreen(POINT { 0, 0 });
        return POINT { point.x - origin.x, point.y - origin.y };
    }
    DWORD Style() const override { return m_style; }
    DWORD ExStyle() const override { return m_exStyle; }
    int Id() const override { return m_id; }
    CWnd* Parent() const override { return m_parent != nullptr ? &m_parent->m_owner : nullptr; }
    CWnd* Child(int id) const override
    {
        for (const TestPeer* child : m_children) {
            if (child->m_id == id)
                return &child->m_owner;
        }
        return nullptr;
    }
    void SetText(LPCTSTR) override { }
    void TakeFocus() override { g_focus = &m_owner; }
    void Invalidate(bool) override { }
    UINT_PTR StartTimer(UINT_PTR id, UINT) override { return id == 0 ? 1 : id; }
    bool StopTimer(UINT_PTR) override { return false; }
    // Nothing to draw on.
    LRESULT DefaultProcessing(UINT message, WPARAM wParam, LPARAM) override
    {
        g_defaultMessages.push_back(message);
        return static_cast<LRESULT>(wParam);
    }

private:
    CWnd& m_owner;
    TestPeer* m_parent;
    std::vector<TestPeer*> m_children;
    RECT m_rect;
    DWORD m_style;
    DWORD m_exStyle;
    int m_id;
};

} // namespace

bool afx::backend::RegisterWndClass(LPCTSTR name, UINT, HCURSOR, HBRUSH, HICON)
{
    g_classes.insert(name);
    return true;
}

afx::backend::Creation afx::backend::CreateNativeWindow(CWnd& wnd, CREATESTRUCT& cs)
{
    const bool child = (static_cast<DWORD>(cs.style) & WS_CHILD) != 0;
    if (cs.lpszClass == nullptr || g_classes.count(cs.lpszClass) == 0 || (child && cs.hwndParent == nullptr))
        return Creation::Refused;
    AttachPeer(wnd, std::make_unique<TestPeer>(wnd, cs, child ? TestPeer::Of(cs.hwndParent) : nullptr));
    return SendCreate(wnd, cs) ? Creation::Created : Creation::Failed;
}

bool afx::backend::DestroyNativeWindow(CWnd& wnd)
{
    std::vector<HWND> windows;
    TestPeer::Of(wnd.m_hWnd)->Collect(windows);
    // A peer is the window: it goes with its bond.
    SendDestroy(
        windows.size(),
        [&windows](std::size_t i) {
            return g_live.count(TestPeer::Of(windows[i])) != 0 ? &TestPeer::Of(windows[i])->Owner() : nullptr;
        },
        [] {});
    return true;
}

HINSTANCE afx::backend::ModuleInstance() { return nullptr; }

CWnd* afx::backend::FocusWindow() { return g_focus; }

// No session, no loop, no boxes: the core's start-up and idle logic runs
// without them.
std::unique_ptr<afx::PlatformPeer> afx::backend::ConnectPlatform(int&, char**)
{
    return std::make_unique<afx::PlatformPeer>();
}

void afx::backend::StartApplication(CWinApp*) { }

void afx::backend::RegisterRestart(bool) { }

int afx::backend::RunMessageLoop(CWinApp*) { return 0; }

void afx::backend::QuitMessageLoop(int) { }

int afx::backend::ShowMessageBox(CWnd*, const std::string&, const std::string&, UINT) { return IDOK; }

#ifndef _WIN32
// On Linux the system's calls are a backend's too; the default class asks
// for the arrow.
HCURSOR LoadCursor(HINSTANCE, int) { return nullptr; }
#endif

// No window system, so no menus: every menu handle names an empty one.
UINT afx::backend::MenuItemCount(HMENU) { return 0; }
UINT afx::backend::MenuItemID(HMENU, UINT) { return static_cast<UINT>(-1); }
void afx::backend::EnableMenuItem(HMENU, UINT, bool) { }
void afx::backend::CheckMenuItem(HMENU, UINT, bool) { }
void afx::backend::SetMenuItemText(HMENU, UINT, const char*) { }
