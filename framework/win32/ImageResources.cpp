// The core reads the program's texts, menus and layouts through one resource
// file API. On Windows the resources are in the image, where the system reads
// them too; at start-up they are copied once, as they are, into the standard
// .res layout that API parses, so both read the same bytes.

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/ResourceFile.h"
#include "framework/win32/Text.h"

namespace {

void Append(std::vector<std::uint8_t>& out, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

template <class T> void AppendValue(std::vector<std::uint8_t>& out, T value) { Append(out, &value, sizeof value); }

void AlignTo4(std::vector<std::uint8_t>& out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// A type or a name: 0xFFFF and the ordinal, or the terminated UTF-16 text.
void AppendId(std::vector<std::uint8_t>& out, LPCWSTR id)
{
    if (IS_INTRESOURCE(id)) {
        AppendValue<std::uint16_t>(out, 0xFFFF);
        AppendValue<std::uint16_t>(out, static_cast<std::uint16_t>(reinterpret_cast<ULONG_PTR>(id)));
        return;
    }
    Append(out, id, (wcslen(id) + 1) * sizeof(wchar_t));
}

void AppendEntry(
    std::vector<std::uint8_t>& out, LPCWSTR type, LPCWSTR name, WORD language, const void* data, DWORD size)
{
    std::vector<std::uint8_t> header;
    AppendId(header, type);
    AppendId(header, name);
    AlignTo4(header);
    AppendValue<std::uint32_t>(header, 0); // data version
    AppendValue<std::uint16_t>(header, 0x1030); // moveable, pure, discardable: the image keeps no flags
    AppendValue<std::uint16_t>(header, language);
    AppendValue<std::uint32_t>(header, 0); // version
    AppendValue<std::uint32_t>(header, 0); // characteristics
    AppendValue<std::uint32_t>(out, size);
    AppendValue<std::uint32_t>(out, static_cast<std::uint32_t>(header.size() + 8));
    Append(out, header.data(), header.size());
    Append(out, data, size);
    AlignTo4(out);
}

struct Copy {
    HMODULE module;
    std::vector<std::uint8_t>* out;
};

BOOL CALLBACK OnLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR param)
{
    auto* copy = reinterpret_cast<Copy*>(param);
    HRSRC found = FindResourceExW(module, type, name, language);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data != nullptr)
        AppendEntry(*copy->out, type, name, language, data, SizeofResource(module, found));
    return TRUE;
}

BOOL CALLBACK OnName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param)
{
    EnumResourceLanguagesW(module, type, name, &OnLanguage, param);
    return TRUE;
}

BOOL CALLBACK OnType(HMODULE module, LPWSTR type, LONG_PTR param)
{
    EnumResourceNamesW(module, type, &OnName, param);
    return TRUE;
}

const std::vector<std::uint8_t>& ImageResourceFile()
{
    static const std::vector<std::uint8_t> file = [] {
        std::vector<std::uint8_t> out;
        // The format's leading empty entry.
        const std::uint32_t empty[8] = { 0, 32, 0x0000FFFF, 0x0000FFFF, 0, 0, 0, 0 };
        Append(out, empty, sizeof empty);
        Copy copy { afx::win32::ResourceInstance(), &out };
        EnumResourceTypesW(copy.module, &OnType, reinterpret_cast<LONG_PTR>(&copy));
        return out;
    }();
    return file;
}

// During static initialisation, as the embedded resources of the other
// backend register themselves.
const bool s_registered = [] {
    const auto& file = ImageResourceFile();
    if (file.size() > 32)
        AfxSetResourceData(ResourceBytes { file.data(), file.size() });
    return true;
}();

} // namespace

bool afx::win32::ImageResourcesRegistered() { return s_registered; }
