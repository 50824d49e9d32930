// The shell tests' driver on the Windows backend: input through the system's
// own input path (SendInput), so that the menus, accelerators, double-click
// synthesis and dialog manager see it as they see a user's, and the windows'
// state read back through the system's calls.

#include "tests/shell/Driver.h"

#include <gtest/gtest.h>

#include <shobjidl.h>

#include <algorithm>
#include <set>

#include "framework/win32/Dock.h"
#include "framework/win32/FrameMessages.h"
#include "framework/win32/Text.h"
#include "tests/framework/win32/Pump.h"

namespace shell {

namespace {

    using afx::win32::Narrow;

    // The program's own loop for about ms, as CWinApp::Run runs it: a frame's
    // accelerators before dispatch, idle work each time the queue is empty.
    void Loop(DWORD ms)
    {
        const ULONGLONG end = GetTickCount64() + ms;
        MSG msg;
        for (;;) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                const HWND root = msg.hwnd != nullptr ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
                if (root != nullptr && afx::win32::TranslateFrameAccelerator(root, msg))
                    continue;
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (CWinApp* app = AfxGetApp(); app != nullptr)
                app->OnIdle(0);
            const ULONGLONG now = GetTickCount64();
            if (now >= end)
                return;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        }
    }

    // The loop until done() holds or about ms pass; whether it held.
    bool LoopUntil(const std::function<bool()>& done, DWORD ms = 8000)
    {
        const ULONGLONG end = GetTickCount64() + ms;
        while (!done()) {
            if (GetTickCount64() >= end)
                return false;
            Loop(10);
        }
        return true;
    }

    std::string TextOf(HWND hWnd)
    {
        wchar_t text[512] {};
        GetWindowTextW(hWnd, text, 512);
        return Narrow(text);
    }

    std::string ClassOf(HWND hWnd)
    {
        wchar_t name[64] {};
        GetClassNameW(hWnd, name, 64);
        return Narrow(name);
    }

    LONG AbsoluteX(int x) { return MulDiv(x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1; }
    LONG AbsoluteY(int y) { return MulDiv(y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1; }

    void KeysDownAndUp(std::initializer_list<WORD> chord)
    {
        std::vector<INPUT> inputs;
        for (WORD vk : chord) {
            INPUT in {};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = vk;
            inputs.push_back(in);
        }
        for (auto it = chord.end(); it != chord.begin();) {
            INPUT in {};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = *--it;
            in.ki.dwFlags = KEYEVENTF_KEYUP;
            inputs.push_back(in);
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }

    POINT ToPoint(CPoint p) { return POINT { p.x, p.y }; }

    HWND TopLevelOf(const CWnd& wnd) { return GetAncestor(wnd.m_hWnd, GA_ROOT); }

    // The pop-up of the frame's menu bar that holds the item, and the item's
    // place among the pop-up's items that are not separators.
    struct Place {
        int popup { -1 };
        HMENU menu { nullptr };
        int selectable { 0 };
    };

    Place PlaceOf(const CFrameWnd& frame, UINT id)
    {
        HMENU bar = GetMenu(frame.m_hWnd);
        for (int p = 0; p < GetMenuItemCount(bar); ++p) {
            HMENU sub = GetSubMenu(bar, p);
            int selectable = 0;
            for (int i = 0; i < GetMenuItemCount(sub); ++i) {
                if (GetMenuItemID(sub, i) == id)
                    return { p, sub, selectable };
                if (!(GetMenuState(sub, i, MF_BYPOSITION) & MF_SEPARATOR))
                    ++selectable;
            }
        }
        ADD_FAILURE() << "no menu item " << id;
        return {};
    }

    // Watches the message pane from inside a menu's own loop, which runs its
    // messages itself: each tick calls look, which says when to close the menu
    // (or it closes after fifteen seconds).
    class MenuWatch {
    public:
        explicit MenuWatch(std::function<bool()> look)
            : m_look { std::move(look) }
        {
            s_current = this;
            m_timer = SetTimer(nullptr, 0, 50, &Tick);
        }
        ~MenuWatch()
        {
            KillTimer(nullptr, m_timer);
            s_current = nullptr;
        }
        bool Done() const { return m_done; }

    private:
        static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
        {
            MenuWatch* self = s_current;
            if (self == nullptr || self->m_done)
                return;
            if (self->m_look() || ++self->m_ticks == 300) {
                self->m_done = true;
                EndMenu();
            }
        }
        static inline MenuWatch* s_current = nullptr;
        std::function<bool()> m_look;
        int m_ticks { 0 };
        bool m_done { false };
        UINT_PTR m_timer { 0 };
    };

    std::string PaneOf(CFrameWnd& frame)
    {
        auto* status = dynamic_cast<CStatusBar*>(frame.GetControlBar(AFX_IDW_STATUS_BAR));
        return status != nullptr ? status->GetPaneText(0) : std::string {};
    }

    HWND DialogOf(const Box& box) { return static_cast<HWND>(box.native); }

    template <typename Visit> void ForEachChild(HWND parent, Visit visit)
    {
        for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            visit(child);
    }

    bool IsPushButton(HWND hWnd)
    {
        if (ClassOf(hWnd) != "Button")
            return false;
        const LONG type = GetWindowLongW(hWnd, GWL_STYLE) & BS_TYPEMASK;
        return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
    }

    std::string WithoutMnemonic(std::string text)
    {
        std::erase(text, '&');
        return text;
    }

    HICON IconOf(HWND box)
    {
        HICON icon = nullptr;
        ForEachChild(box, [&](HWND child) {
            if (ClassOf(child) == "Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        });
        return icon;
    }

    // Walks the menus from a timer, as the menus run their own loop once the
    // keyboard is in them: presses a step's keys, then moves on once the
    // step's condition has held for four ticks in a row.
    class MenuWalk {
    public:
        explicit MenuWalk(const std::vector<MenuStep>& steps)
            : m_steps { steps }
        {
            s_current = this;
            m_timer = SetTimer(nullptr, 0, 50, &Tick);
        }
        ~MenuWalk()
        {
            KillTimer(nullptr, m_timer);
            s_current = nullptr;
        }
        bool Done() const { return m_done; }
        int Held() const { return static_cast<int>(m_step); }

    private:
        static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
        {
            MenuWalk* self = s_current;
            if (self == nullptr || self->m_done)
                return;
            if (self->m_step == self->m_steps.size() || ++self->m_ticks == 400) {
                self->m_done = true;
                EndMenu();
                return;
            }
            const MenuStep& step = self->m_steps[self->m_step];
            if (!self->m_pressed) {
                for (const WORD vk : step.keys)
                    KeysDownAndUp({ vk });
                self->m_pressed = true;
                self->m_looks = 0;
                return;
            }
            self->m_looks = step.until() ? self->m_looks + 1 : 0;
            if (self->m_looks >= 4) {
                ++self->m_step;
                self->m_pressed = false;
            }
        }
        static inline MenuWalk* s_current = nullptr;
        const std::vector<MenuStep>& m_steps;
        std::size_t m_step { 0 };
        UINT_PTR m_timer { 0 };
        int m_ticks { 0 };
        int m_looks { 0 };
        bool m_pressed { false };
        bool m_done { false };
    };

    // Whether upper lies above lower among the top-level windows.
    bool Above(HWND upper, HWND lower)
    {
        for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            if (w == upper)
                return true;
            if (w == lower)
                return false;
        }
        return false;
    }

    std::function<void()> s_programAct;
    int s_programTicks = 0;

    void CALLBACK ProgramTick(HWND, UINT, UINT_PTR timer, DWORD)
    {
        CWnd* main = AfxGetApp()->m_pMainWnd;
        if (++s_programTicks > 500) {
            // A loop that would not end: end it, so that the test fails.
            KillTimer(nullptr, timer);
            PostQuitMessage(99);
            return;
        }
        if (!s_programAct || main == nullptr || !IsWindowVisible(main->m_hWnd))
            return;
        if (GetForegroundWindow() != main->m_hWnd) {
            SetForegroundWindow(main->m_hWnd);
            return;
        }
        const std::function<void()> act = std::move(s_programAct);
        s_programAct = nullptr;
        act();
    }

} // namespace

const char* Backend() { return "the Windows backend"; }

bool OnQt() { return false; }

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

void RunFor(int ms) { Loop(static_cast<DWORD>(ms)); }

bool RunUntil(const std::function<bool()>& done, int ms) { return LoopUntil(done, static_cast<DWORD>(ms)); }

bool Activate(CWnd& wnd)
{
    const HWND top = TopLevelOf(wnd);
    SetForegroundWindow(top);
    return LoopUntil([&] { return IsWindowVisible(top) && GetForegroundWindow() == top; });
}

bool IsActive(const CWnd& wnd) { return GetForegroundWindow() == TopLevelOf(wnd); }

int RunProgram(const std::function<void()>& act)
{
    s_programAct = act;
    s_programTicks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &ProgramTick);
    const int result = AfxRunApp();
    KillTimer(nullptr, timer);
    s_programAct = nullptr;
    return result;
}

void ClickCloseBox(CWnd& wnd)
{
    const HWND hWnd = TopLevelOf(wnd);
    RECT r {};
    GetWindowRect(hWnd, &r);
    // Along the caption's middle from the right, to the first point the
    // window says is its close box.
    const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    for (int x = r.right - 2; x > r.left; --x) {
        if (SendMessageW(hWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
            const int to = x - GetSystemMetrics(SM_CXSIZE) / 3;
            ButtonsAt(POINT { to, y }, { MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP });
            return;
        }
    }
    ADD_FAILURE() << "no close box on the caption";
}

// Alt+Space opens the window menu; C is Close's mnemonic in every language
// the system has.
bool CloseByWindowMenu(CWnd&)
{
    KeysDownAndUp({ VK_MENU, VK_SPACE });
    KeysDownAndUp({ 'C' });
    return true;
}

std::string TitleOf(const CWnd& wnd) { return TextOf(TopLevelOf(wnd)); }

bool WindowTitled(const std::string& title)
{
    return FindWindowW(nullptr, afx::win32::Widen(title.c_str()).c_str()) != nullptr;
}

ClassTraits ClassTraitsOf(const CWnd& wnd)
{
    return { GetClassLongPtrW(wnd.m_hWnd, GCLP_HBRBACKGROUND) != 0,
        (GetClassLongPtrW(wnd.m_hWnd, GCL_STYLE) & CS_DBLCLKS) != 0 };
}

int VisibleTopLevelCount()
{
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            const std::string name = ClassOf(hWnd);
            if (IsWindowVisible(hWnd) && name != "tooltips_class32" && name != "#32768")
                ++*reinterpret_cast<int*>(lParam);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

int ClientTop(const CFrameWnd&) { return 0; }

std::string AppId()
{
    PWSTR id = nullptr;
    if (FAILED(GetCurrentProcessExplicitAppUserModelID(&id)))
        return {};
    const std::string text = Narrow(id);
    CoTaskMemFree(id);
    return text;
}

std::vector<std::uint32_t> Picture(const CWnd& wnd)
{
    RECT client {};
    GetClientRect(wnd.m_hWnd, &client);
    POINT origin { 0, 0 };
    ClientToScreen(wnd.m_hWnd, &origin);
    const int width = client.right;
    const int height = client.bottom;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels { first, first + static_cast<std::size_t>(width) * height };
    for (std::uint32_t& p : pixels)
        p &= 0x00FFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

std::vector<std::string> MenuTitles(const CFrameWnd& frame)
{
    HMENU bar = GetMenu(frame.m_hWnd);
    std::vector<std::string> titles;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        wchar_t label[128] {};
        GetMenuStringW(bar, static_cast<UINT>(i), label, 128, MF_BYPOSITION);
        titles.push_back(Narrow(label));
    }
    return titles;
}

std::vector<std::string> MenuItems(const CFrameWnd& frame, int popup)
{
    HMENU sub = GetSubMenu(GetMenu(frame.m_hWnd), popup);
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(sub); ++i) {
        if (GetMenuState(sub, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
            items.emplace_back("-");
            continue;
        }
        wchar_t label[128] {};
        GetMenuStringW(sub, static_cast<UINT>(i), label, 128, MF_BYPOSITION);
        items.push_back(Narrow(label));
    }
    return items;
}

// A menu item's text on Windows is a label; only accelerators bind keys.
bool MenuLabelsBindNoKeys(const CFrameWnd&) { return true; }

ItemState StateWhenOpened(CFrameWnd& frame, UINT id)
{
    const Place place = PlaceOf(frame, id);
    if (place.menu == nullptr)
        return {};
    // What the frame makes of the pop-up as the system opens it.
    SendMessageW(frame.m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(place.menu), MAKELPARAM(place.popup, 0));
    const UINT state = GetMenuState(place.menu, id, MF_BYCOMMAND);
    return { (state & (MF_GRAYED | MF_DISABLED)) == 0, (state & MF_CHECKED) != 0 };
}

void Choose(CFrameWnd& frame, UINT id)
{
    // The system sends the command of an item that is not greyed.
    if (StateWhenOpened(frame, id).enabled)
        SendMessageW(frame.m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

std::string PromptWhileHighlighted(CFrameWnd& frame, UINT id)
{
    const Place place = PlaceOf(frame, id);
    if (place.menu == nullptr)
        return {};
    std::string prompt;
    int lit = 0;
    MenuWatch watch { [&] {
        if (!(GetMenuState(place.menu, id, MF_BYCOMMAND) & MF_HILITE))
            return false;
        // The prompt follows the highlight in the same message; a tick
        // later it has surely shown.
        prompt = PaneOf(frame);
        return ++lit == 2;
    } };
    // A lone Alt puts the keyboard on the menu bar's first title; Right
    // moves along the titles, Down opens the pop-up on its first item and
    // moves down its items, separators skipped, greyed ones not.
    KeysDownAndUp({ VK_MENU });
    for (int i = 0; i < place.popup; ++i)
        KeysDownAndUp({ VK_RIGHT });
    KeysDownAndUp({ VK_DOWN });
    for (int i = 0; i < place.selectable; ++i)
        KeysDownAndUp({ VK_DOWN });
    LoopUntil([&] { return watch.Done(); }, 20000);
    return prompt;
}

std::vector<std::string> WindowMenuPrompts(CFrameWnd& frame, const std::vector<std::string>& awaited)
{
    std::vector<std::string> seen;
    MenuWatch watch { [&] {
        const std::string text = PaneOf(frame);
        if (seen.empty() || seen.back() != text)
            seen.push_back(text);
        return std::find(awaited.begin(), awaited.end(), text) != awaited.end();
    } };
    // Alt+Space opens the window menu; Down moves onto its items.
    KeysDownAndUp({ VK_MENU, VK_SPACE });
    KeysDownAndUp({ VK_DOWN });
    LoopUntil([&] { return watch.Done(); }, 20000);
    return seen;
}

MenuPlace PlaceInMenus(const CFrameWnd& frame)
{
    const auto highlighted = [](HMENU menu) {
        std::vector<int> lit;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE)
                lit.push_back(i);
        }
        return lit;
    };
    MenuPlace place;
    HMENU bar = GetMenu(frame.m_hWnd);
    place.titles = highlighted(bar);
    // An open pop-up is a menu window (#32768) on the screen.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            if (IsWindowVisible(hWnd) && ClassOf(hWnd) == "#32768")
                *reinterpret_cast<bool*>(lParam) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&place.popupOpen));
    if (!place.popupOpen || place.titles.size() != 1)
        return place;
    HMENU popup = GetSubMenu(bar, place.titles.front());
    place.items = highlighted(popup);
    place.itemGreyed = !place.items.empty()
        && (GetMenuState(popup, static_cast<UINT>(place.items.front()), MF_BYPOSITION) & MF_GRAYED) != 0;
    return place;
}

int WalkMenus(CFrameWnd&, const std::vector<MenuStep>& steps)
{
    MenuWalk walk { steps };
    LoopUntil([&] { return walk.Done(); }, 30000);
    return walk.Held();
}

std::vector<std::string> AcceleratorKeys(const CFrameWnd& frame)
{
    HACCEL table = afx::win32::FrameAccelerators(frame.m_hWnd);
    if (table == nullptr)
        return {};
    std::vector<ACCEL> entries(static_cast<std::size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
    CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
    std::vector<std::string> keys;
    for (const ACCEL& a : entries) {
        std::string name;
        if (a.fVirt & FCONTROL)
            name += "Ctrl+";
        if (a.fVirt & FALT)
            name += "Alt+";
        if (a.fVirt & FSHIFT)
            name += "Shift+";
        switch (a.key) {
        case VK_BACK:
            name += "Backspace";
            break;
        case VK_DELETE:
            name += "Del";
            break;
        case VK_INSERT:
            name += "Ins";
            break;
        default:
            if (a.key >= VK_F1 && a.key <= VK_F24)
                name += "F" + std::to_string(a.key - VK_F1 + 1);
            else
                name += static_cast<char>(a.key);
            break;
        }
        keys.push_back(name);
    }
    return keys;
}

void PressKeys(std::initializer_list<WORD> chord) { KeysDownAndUp(chord); }

// Moves the pointer there and lets the windows see it. Under load the X
// server's echo of an earlier move can arrive late and take the pointer back:
// the move is sent again until the pointer stays.
void PointAt(CPoint at)
{
    const POINT to = ToPoint(at);
    for (int attempt = 0; attempt < 5; ++attempt) {
        INPUT input {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        input.mi.dx = AbsoluteX(to.x);
        input.mi.dy = AbsoluteY(to.y);
        SendInput(1, &input, sizeof input);
        if (LoopUntil([&] { return CursorAt(to); }, 1000)) {
            Loop(100);
            if (CursorAt(to))
                return;
        }
    }
}

void ClickAt(CPoint at) { ButtonsAt(ToPoint(at), { MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP }); }

void DoubleClickAt(CPoint at)
{
    PointAt(at);
    ButtonsAt(ToPoint(at), { MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP });
}

CRect DragTo(CPoint from, CPoint via, CPoint to)
{
    // A press lost to a late echo of the pointer is pressed again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        PointAt(from);
        ButtonsAt(ToPoint(from), { MOUSEEVENTF_LEFTDOWN });
        if (LoopUntil([] { return GetCapture() != nullptr; }, 3000))
            break;
        ButtonsAt(ToPoint(from), { MOUSEEVENTF_LEFTUP });
        Loop(100);
    }
    PointAt(via);
    // The last move the bar saw may be a late echo of an earlier one: the
    // move to the target is sent again until the outline follows it.
    for (int attempt = 0; attempt < 4; ++attempt) {
        PointAt(to);
        if (LoopUntil([&] { return afx::win32::TrackingRect().PtInRect(to); }, 2000))
            break;
    }
    const CRect tracking = afx::win32::TrackingRect();
    ButtonsAt(ToPoint(to), { MOUSEEVENTF_LEFTUP });
    LoopUntil([] { return GetCapture() == nullptr; });
    Loop(50);
    return tracking;
}

bool OutlineShown() { return !afx::win32::TrackingRect().IsRectEmpty(); }

bool HoldAndMoveTo(CPoint from, CPoint to)
{
    // A press lost to a late echo of the pointer is pressed again.
    for (int attempt = 0; attempt < 3 && GetCapture() == nullptr; ++attempt) {
        PointAt(from);
        ButtonsAt(ToPoint(from), { MOUSEEVENTF_LEFTDOWN });
        LoopUntil([] { return GetCapture() != nullptr; }, 3000);
    }
    PointAt(to);
    return LoopUntil([] { return OutlineShown(); });
}

void ReleaseAt(CPoint at) { ButtonsAt(ToPoint(at), { MOUSEEVENTF_LEFTUP }); }

bool DragUnderWay() { return GetCapture() != nullptr; }

void TakePointer(const CWnd* wnd)
{
    if (wnd != nullptr)
        SetCapture(wnd->m_hWnd);
    else
        ReleaseCapture();
}

CRect ButtonRect(const CToolBar& bar, int index)
{
    RECT r {};
    SendMessageW(bar.m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(bar.m_hWnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return CRect { r };
}

std::string ToolTipOf(const CToolBar& bar, int index)
{
    auto tips = reinterpret_cast<HWND>(SendMessageW(bar.m_hWnd, TB_GETTOOLTIPS, 0, 0));
    if (tips == nullptr)
        return {};
    const CRect button = ButtonRect(bar, index);
    PointAt(CPoint { (button.left + button.right) / 2, (button.top + button.bottom) / 2 });
    if (!LoopUntil([&] { return IsWindowVisible(tips) != FALSE; }))
        return {};
    return TextOf(tips);
}

Window FloatingFrameOf(const CToolBar& bar) { return reinterpret_cast<Window>(afx::win32::FloatingFrameOf(bar)); }

CPoint CaptionCentre(const CToolBar& bar)
{
    RECT r {};
    GetWindowRect(afx::win32::FloatingFrameOf(bar), &r);
    return CPoint { static_cast<int>((r.left + r.right) / 2),
        static_cast<int>(r.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYSMCAPTION) / 2) };
}

bool Exists(Window window) { return window != 0 && IsWindow(reinterpret_cast<HWND>(window)); }

bool IsShown(Window window) { return Exists(window) && IsWindowVisible(reinterpret_cast<HWND>(window)); }

bool IsOwnedBy(Window window, const CFrameWnd& frame)
{
    return Exists(window) && GetWindow(reinterpret_cast<HWND>(window), GW_OWNER) == frame.m_hWnd;
}

bool IsInFrontOf(Window window, const CFrameWnd& frame)
{
    return Exists(window) && Above(reinterpret_cast<HWND>(window), frame.m_hWnd);
}

bool SetLockKeys(bool caps, bool num, bool scroll)
{
    BYTE keys[256] {};
    GetKeyboardState(keys);
    keys[VK_CAPITAL] = caps ? 1 : 0;
    keys[VK_NUMLOCK] = num ? 1 : 0;
    keys[VK_SCROLL] = scroll ? 1 : 0;
    SetKeyboardState(keys);
    return true;
}

std::string TitleOf(const Box& box) { return TextOf(DialogOf(box)); }

std::vector<std::string> TextsOf(const Box& box)
{
    std::vector<std::string> texts;
    ForEachChild(DialogOf(box), [&](HWND child) {
        if (ClassOf(child) != "Static" || (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            return;
        if (GetWindowTextLengthW(child) > 0)
            texts.push_back(TextOf(child));
    });
    return texts;
}

bool HasIcon(const Box& box) { return IconOf(DialogOf(box)) != nullptr; }

// A type without an icon gets the warning icon: the system's shared IDI_WARNING (32515).
bool ShowsTheWarningIcon(const Box& box)
{
    return IconOf(DialogOf(box)) == LoadIconW(nullptr, MAKEINTRESOURCEW(32515));
}

std::vector<std::string> ButtonsOf(const Box& box)
{
    std::vector<std::string> buttons;
    ForEachChild(DialogOf(box), [&](HWND child) {
        if (IsPushButton(child) && IsWindowVisible(child))
            buttons.push_back(WithoutMnemonic(TextOf(child)));
    });
    return buttons;
}

std::string DefaultButtonOf(const Box& box)
{
    const LRESULT id = SendMessageW(DialogOf(box), DM_GETDEFID, 0, 0);
    if (HIWORD(id) != DC_HASDEFID)
        return {};
    return WithoutMnemonic(TextOf(GetDlgItem(DialogOf(box), LOWORD(id))));
}

void ClickButton(const Box& box, const std::string& text)
{
    HWND found = nullptr;
    ForEachChild(DialogOf(box), [&](HWND child) {
        if (IsPushButton(child) && WithoutMnemonic(TextOf(child)) == text)
            found = child;
    });
    if (found == nullptr) {
        ADD_FAILURE() << "no button " << text;
        return;
    }
    ::ClickAt(CentreOf(found));
}

bool HasKeyboard(const Box& box)
{
    const HWND dialog = DialogOf(box);
    const HWND focus = GetFocus();
    return GetForegroundWindow() == dialog && (focus == dialog || IsChild(dialog, focus));
}

CRect RectOf(const Box& box)
{
    RECT r {};
    GetWindowRect(DialogOf(box), &r);
    return CRect { r };
}

bool TakesInput(const CWnd& wnd) { return IsWindowEnabled(TopLevelOf(wnd)) != FALSE; }

// The frame's client area, well inside it.
void ClickFrame(CFrameWnd& frame) { ::ClickAt(CentreOf(frame.m_hWnd)); }

struct WhenModal::Impl {
    HWND owner { nullptr };
    std::function<void(const Box&)> act;
    UINT_PTR timer { 0 };
    int ticks { 0 };
    int sinceAct { 0 };
    bool seen { false };
    bool busy { false };
    bool ownerBlocked { false };

    static inline Impl* s_current = nullptr;

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        Impl* self = s_current;
        // A wait inside act runs messages, this timer's among them.
        if (self == nullptr || self->busy)
            return;
        self->busy = true;
        self->Step();
        self->busy = false;
    }

    void Step()
    {
        HWND dialog = Find();
        if (++ticks > 300) {
            if (dialog != nullptr)
                EndDialog(dialog, -2);
            return;
        }
        // Input goes to the active window: act once the dialog is it, and
        // again now and then while it stays open (a busy machine may have
        // dropped a click that came too early).
        if (dialog == nullptr || !IsWindowVisible(dialog) || GetForegroundWindow() != dialog)
            return;
        if (!seen) {
            seen = true;
            ownerBlocked = owner != nullptr ? !IsWindowEnabled(owner) : true;
        } else if (++sinceAct < 10) {
            return;
        }
        sinceAct = 0;
        act(Box { dialog });
    }

    HWND Find() const
    {
        struct Search {
            HWND owner;
            HWND found;
        } search { owner, nullptr };
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lParam);
                if (ClassOf(hWnd) == "#32770" && GetWindow(hWnd, GW_OWNER) == s->owner) {
                    s->found = hWnd;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
};

WhenModal::WhenModal(const CWnd* owner, std::function<void(const Box&)> act)
    : m_impl { std::make_unique<Impl>() }
{
    m_impl->owner = owner != nullptr ? owner->m_hWnd : nullptr;
    m_impl->act = std::move(act);
    Impl::s_current = m_impl.get();
    m_impl->timer = SetTimer(nullptr, 0, 50, &Impl::Tick);
}

WhenModal::~WhenModal()
{
    KillTimer(nullptr, m_impl->timer);
    Impl::s_current = nullptr;
}

bool WhenModal::Seen() const { return m_impl->seen; }

bool WhenModal::OwnerBlocked() const { return m_impl->ownerBlocked; }

} // namespace shell
