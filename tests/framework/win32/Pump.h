#pragma once

// What the window tests need of the real system: a message loop for a while,
// and input that goes through the system's own input path (SendInput), so that
// the double-click synthesis and the accelerators see it as they see a user.

#include <functional>
#include <initializer_list>
#include <vector>

#include "framework/sdk/WinApi.h"

// Dispatches messages (timers and paints included) for about ms milliseconds.
inline void PumpFor(DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

// Runs messages until done() holds or about ms milliseconds pass. Input goes
// through the X server and Wine's desktop, and a busy machine delays both, so
// a wait for something that should happen is generous: it ends as soon as it
// holds.
inline bool PumpUntil(const std::function<bool()>& done, DWORD ms = 8000)
{
    const ULONGLONG end = GetTickCount64() + ms;
    while (!done()) {
        if (GetTickCount64() >= end)
            return false;
        PumpFor(10);
    }
    return true;
}

// A move of the pointer to a screen point through the input path.
inline void MoveThrough(POINT at)
{
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    SendInput(1, &input, sizeof input);
}

inline bool CursorAt(POINT at)
{
    POINT now {};
    GetCursorPos(&now);
    return now.x == at.x && now.y == at.y;
}

// Moves the pointer there and lets the windows see it. Under load the X
// server's echo of an earlier move can arrive late and take the pointer back:
// the move is sent again until the pointer stays.
inline void PointAt(POINT at)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        MoveThrough(at);
        if (PumpUntil([&] { return CursorAt(at); }, 1000)) {
            PumpFor(100);
            if (CursorAt(at))
                return;
        }
    }
}

// Button events at a screen point, in one SendInput: each carries the point,
// so that a late echo of an earlier move cannot put it elsewhere, and a
// double-click's halves keep their timing however busy the machine is.
inline void ButtonsAt(POINT at, std::initializer_list<DWORD> buttons)
{
    std::vector<INPUT> inputs;
    for (DWORD flags : buttons) {
        INPUT input {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        input.mi.dx = MulDiv(at.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
        input.mi.dy = MulDiv(at.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Moves the pointer to a screen point and makes the given button events there.
inline void MouseAt(POINT screen, std::vector<DWORD> buttonFlags)
{
    SetCursorPos(screen.x, screen.y);
    PumpFor(30);
    for (DWORD flags : buttonFlags) {
        INPUT input {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
        PumpFor(20);
    }
}

// The same without running messages in between: for a caller inside a modal
// loop, which runs them itself.
inline void ClickAt(POINT screen)
{
    SetCursorPos(screen.x, screen.y);
    INPUT inputs[3] {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[0].mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN));
    inputs[0].mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN));
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].type = INPUT_MOUSE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof inputs[0]);
}

inline void PressKey(WORD vk)
{
    INPUT inputs[2] {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = vk;
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof inputs[0]);
}

// Calls act, from inside whatever modal loop the caller is blocked in,
// with the first enabled dialog box (#32770) of this thread that is owned by
// owner; a dialog still open after fifteen seconds is closed, so that a test
// fails instead of hanging.
class WhenDialog {
public:
    WhenDialog(HWND owner, std::function<void(HWND)> act)
        : m_owner { owner }
        , m_act { std::move(act) }
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 50, &Tick);
    }
    ~WhenDialog()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    bool Seen() const { return m_seen; }
    bool OwnerWasDisabled() const { return m_ownerDisabled; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        WhenDialog* self = s_current;
        if (self == nullptr)
            return;
        HWND dialog = self->Find();
        if (++self->m_ticks > 300) {
            if (dialog != nullptr)
                EndDialog(dialog, -2);
            return;
        }
        // Input goes to the active window: act once the dialog is it, and
        // again now and then while it stays open (a busy machine may have
        // dropped a click that came too early).
        if (dialog == nullptr || !IsWindowVisible(dialog) || GetForegroundWindow() != dialog)
            return;
        if (!self->m_seen) {
            self->m_seen = true;
            self->m_ownerDisabled = self->m_owner != nullptr && !IsWindowEnabled(self->m_owner);
        } else if (++self->m_sinceAct < 10) {
            return;
        }
        self->m_sinceAct = 0;
        self->m_act(dialog);
    }

    HWND Find() const
    {
        struct Search {
            HWND owner;
            HWND found;
        } search { m_owner, nullptr };
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lParam);
                wchar_t name[16] {};
                GetClassNameW(hWnd, name, 16);
                if (lstrcmpW(name, L"#32770") == 0 && GetWindow(hWnd, GW_OWNER) == s->owner) {
                    s->found = hWnd;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    static inline WhenDialog* s_current = nullptr;
    HWND m_owner;
    std::function<void(HWND)> m_act;
    UINT_PTR m_timer { 0 };
    int m_ticks { 0 };
    int m_sinceAct { 0 };
    bool m_seen { false };
    bool m_ownerDisabled { false };
};

// The centre of a window, in screen coordinates.
inline POINT CentreOf(HWND hWnd)
{
    RECT r {};
    GetWindowRect(hWnd, &r);
    return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
}
