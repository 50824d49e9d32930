#include "framework/WndClass.h"

#include <QApplication>
#include <QPalette>
#include <cstdio>
#include <map>
#include <memory>

#include "framework/qt/GdiPrivate.h"
#include "framework/qt/WndClassRegistry.h"

namespace {

const afx::Cursor s_arrow { IDC_ARROW };

std::map<std::string, std::unique_ptr<afx::WndClassInfo>>& Registry()
{
    static std::map<std::string, std::unique_ptr<afx::WndClassInfo>> registry;
    return registry;
}

} // namespace

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", nClassStyle, static_cast<const void*>(hCursor),
        static_cast<const void*>(hbrBackground), static_cast<const void*>(hIcon));
    auto& registry = Registry();
    auto it = registry.find(name);
    if (it == registry.end()) {
        auto info = std::make_unique<afx::WndClassInfo>();
        info->name = name;
        info->style = nClassStyle;
        info->cursor = hCursor;
        info->background = hbrBackground;
        info->icon = hIcon;
        it = registry.emplace(name, std::move(info)).first;
    }
    return it->second->name.c_str();
}

HCURSOR LoadCursor(HINSTANCE hInstance, int nIDCursor)
{
    if (hInstance == nullptr && nIDCursor == IDC_ARROW)
        return &s_arrow;
    return nullptr;
}

COLORREF GetSysColor(int nIndex)
{
    // The one system colour the program asks for. Others have no counterpart
    // here and read as black.
    if (nIndex != COLOR_WINDOW)
        return RGB(0, 0, 0);
    if (QCoreApplication::instance() == nullptr)
        return RGB(255, 255, 255);
    return afx::ToColorRef(QApplication::palette().color(QPalette::Active, QPalette::Base));
}

namespace afx {

const WndClassInfo* FindWndClass(LPCTSTR name)
{
    if (name == nullptr)
        return nullptr;
    const auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second.get();
}

LPCTSTR DefaultWndClass() { return AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW)); }

bool BackgroundColour(HBRUSH background, COLORREF& colour)
{
    if (background == nullptr)
        return false;
    // Small values stand for a system colour index plus one.
    const auto value = reinterpret_cast<std::uintptr_t>(background);
    if (value <= 64) {
        colour = GetSysColor(static_cast<int>(value) - 1);
        return true;
    }
    colour = background->colour;
    return true;
}

} // namespace afx
