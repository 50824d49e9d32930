#include "framework/FrameWnd.h"

#include <unordered_map>

#include "framework/ControlBar.h"
#include "framework/core/backend/Frame.h"
#include "framework/win32/Dock.h"
#include "framework/win32/FrameMessages.h"
#include "framework/win32/Text.h"
#include "framework/win32/WndProc.h"

namespace {

std::unordered_map<HWND, HACCEL>& Accelerators()
{
    static std::unordered_map<HWND, HACCEL> accelerators;
    return accelerators;
}

// The system does most of a frame's work itself: the menu is non-client, the
// menu loop sends its own messages, and its default processing closes,
// activates and enters the menu bar.
class NativeFramePeer final : public afx::FramePeer {
public:
    explicit NativeFramePeer(CFrameWnd& frame)
        : m_frame { frame }
    {
    }

    bool LoadMenu(UINT nIDResource) override
    {
        // The system destroys a window's menu with the window.
        HMENU menu = LoadMenuW(afx::win32::ResourceInstance(), MAKEINTRESOURCEW(nIDResource));
        return menu != nullptr && SetMenu(m_frame.m_hWnd, menu);
    }

    bool LoadAccelerators(UINT nIDResource) override
    {
        // Tables loaded from resources are the system's to free, at exit.
        HACCEL accel = LoadAcceleratorsW(afx::win32::ResourceInstance(), MAKEINTRESOURCEW(nIDResource));
        if (accel == nullptr)
            return false;
        Accelerators()[m_frame.m_hWnd] = accel;
        return true;
    }

    void Destroyed() override { Accelerators().erase(m_frame.m_hWnd); }

    void ObjectDeleted() override
    {
        // A frame deleted while its window lives lets the window go without it:
        // its PostNcDestroy would delete it a second time.
        if (m_frame.m_hWnd != nullptr) {
            const HWND hWnd = m_frame.m_hWnd;
            afx::win32::Detach(&m_frame);
            ::DestroyWindow(hWnd);
        }
    }

    std::vector<CControlBar*> ControlBars() const override
    {
        std::vector<CControlBar*> bars;
        for (HWND child = GetWindow(m_frame.m_hWnd, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            auto* bar = dynamic_cast<CControlBar*>(afx::win32::FromHandle(child));
            if (bar != nullptr && bar->GetDockingFrame() == &m_frame)
                bars.push_back(bar);
        }
        for (CControlBar* bar : afx::win32::FloatingBars(m_frame))
            bars.push_back(bar);
        return bars;
    }

    // The system keeps a frame within its tracking sizes itself.
    void BeforeLayout() override { }

    CRect BarArea() const override
    {
        // The menu is part of the non-client area.
        CRect area;
        ::GetClientRect(m_frame.m_hWnd, &area);
        return area;
    }

    void Shown() override { }
    // Owned windows stay above their owner. Wine's desktop may put an owner
    // that a modal box gives the activation back to above the windows it owns,
    // and says nothing of it: the small frames are put back on top of the
    // frame, which changes nothing where the system keeps them there.
    void Activated() override
    {
        for (CControlBar* bar : afx::win32::FloatingBars(m_frame)) {
            if (HWND mini = afx::win32::FloatingFrameOf(*bar); mini != nullptr)
                SetWindowPos(mini, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        }
    }
    bool SystemCommand(UINT) override { return false; }

private:
    CFrameWnd& m_frame;
};

} // namespace

namespace afx::win32 {

HACCEL FrameAccelerators(HWND hFrame)
{
    const auto it = Accelerators().find(hFrame);
    return it != Accelerators().end() ? it->second : nullptr;
}

bool TranslateFrameAccelerator(HWND hFrame, MSG& msg)
{
    HACCEL accel = FrameAccelerators(hFrame);
    if (accel == nullptr || (msg.hwnd != hFrame && !IsChild(hFrame, msg.hwnd)))
        return false;
    return TranslateAcceleratorW(hFrame, accel, &msg) != 0;
}

} // namespace afx::win32

std::unique_ptr<afx::FramePeer> afx::backend::MakeFramePeer(CFrameWnd& frame)
{
    return std::make_unique<NativeFramePeer>(frame);
}

UINT afx::backend::MenuItemCount(HMENU menu)
{
    const int count = GetMenuItemCount(menu);
    return count > 0 ? static_cast<UINT>(count) : 0;
}

UINT afx::backend::MenuItemID(HMENU menu, UINT position) { return GetMenuItemID(menu, static_cast<int>(position)); }

void afx::backend::EnableMenuItem(HMENU menu, UINT position, bool enable)
{
    ::EnableMenuItem(menu, position, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
}

void afx::backend::CheckMenuItem(HMENU menu, UINT position, bool check)
{
    ::CheckMenuItem(menu, position, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void afx::backend::SetMenuItemText(HMENU menu, UINT position, const char* text)
{
    const std::wstring wide = afx::win32::Widen(text);
    ::ModifyMenuW(
        menu, position, MF_BYPOSITION | MF_STRING, GetMenuItemID(menu, static_cast<int>(position)), wide.c_str());
}
