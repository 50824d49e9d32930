#include "framework/qt/WndClassRegistry.h"

#include <map>
#include <memory>

#include "framework/qt/GdiPrivate.h"

namespace {

std::map<std::string, std::unique_ptr<afx::WndClassInfo>>& Registry()
{
    static std::map<std::string, std::unique_ptr<afx::WndClassInfo>> registry;
    return registry;
}

} // namespace

namespace afx {

LPCTSTR AddWndClass(WndClassInfo info)
{
    auto entry = std::make_unique<WndClassInfo>(std::move(info));
    const std::string name = entry->name;
    return Registry().insert_or_assign(name, std::move(entry)).first->second->name.c_str();
}

const WndClassInfo* FindWndClass(LPCTSTR name)
{
    if (name == nullptr)
        return nullptr;
    const auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second.get();
}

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
