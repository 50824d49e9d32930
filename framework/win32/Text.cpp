#include "framework/win32/Text.h"

namespace afx::win32 {

std::wstring Widen(const char* text, int length)
{
    if (text == nullptr || length == 0)
        return {};
    const int needed = MultiByteToWideChar(kNarrowCodePage, 0, text, length, nullptr, 0);
    if (needed <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(kNarrowCodePage, 0, text, length, wide.data(), needed);
    // With length -1 the count includes the terminator, which std::wstring keeps itself.
    if (length < 0 && !wide.empty() && wide.back() == L'\0')
        wide.pop_back();
    return wide;
}

std::string Narrow(const wchar_t* text, int length)
{
    if (text == nullptr || length == 0)
        return {};
    const int needed = WideCharToMultiByte(kNarrowCodePage, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(kNarrowCodePage, 0, text, length, narrow.data(), needed, nullptr, nullptr);
    if (length < 0 && !narrow.empty() && narrow.back() == '\0')
        narrow.pop_back();
    return narrow;
}

HINSTANCE ResourceInstance()
{
    static const bool linked [[maybe_unused]] = ImageResourcesRegistered();
    return GetModuleHandleW(nullptr);
}

} // namespace afx::win32
