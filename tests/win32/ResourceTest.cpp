// The resources inside the image are the compiled script's, resource for
// resource: the same types, ids, languages and bytes as in the .res file the
// Linux build embeds, and Windows itself reads them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/sdk/WinApi.h"

namespace {

struct ResEntry {
    std::uint16_t type;
    std::uint16_t id; // 0 for a named resource, whose name is in `name`
    std::wstring name;
    std::uint16_t language;
    std::vector<unsigned char> data;
};

// The .res format: each entry is its data size, its header size, type and
// name (0xFFFF and an ordinal, or a terminated UTF-16 name), padding to four
// bytes, version, memory flags, language, two more words; then its data,
// padded to four bytes. The first entry is the format's empty marker.
std::vector<ResEntry> ReadRes(const std::vector<unsigned char>& bytes)
{
    std::vector<ResEntry> entries;
    std::size_t at = 0;
    const auto u32 = [&](std::size_t p) {
        std::uint32_t v;
        std::memcpy(&v, &bytes[p], 4);
        return v;
    };
    const auto u16 = [&](std::size_t p) {
        std::uint16_t v;
        std::memcpy(&v, &bytes[p], 2);
        return v;
    };
    while (at + 32 <= bytes.size()) {
        const std::uint32_t dataSize = u32(at);
        const std::uint32_t headerSize = u32(at + 4);
        std::size_t p = at + 8;
        ResEntry e {};
        const auto readId = [&](std::uint16_t& ordinal, std::wstring* name) {
            if (u16(p) == 0xFFFF) {
                ordinal = u16(p + 2);
                p += 4;
                return;
            }
            ordinal = 0;
            while (u16(p) != 0) {
                if (name != nullptr)
                    name->push_back(static_cast<wchar_t>(u16(p)));
                p += 2;
            }
            p += 2;
        };
        readId(e.type, nullptr);
        readId(e.id, &e.name);
        p = (p + 3) & ~std::size_t { 3 };
        e.language = u16(p + 6);
        const std::size_t data = at + headerSize;
        e.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(data),
            bytes.begin() + static_cast<std::ptrdiff_t>(data + dataSize));
        if (!(dataSize == 0 && e.type == 0))
            entries.push_back(std::move(e));
        at = (data + dataSize + 3) & ~std::size_t { 3 };
    }
    return entries;
}

std::vector<unsigned char> ReadFile(const char* path)
{
    std::ifstream in { path, std::ios::binary };
    return { std::istreambuf_iterator<char> { in }, std::istreambuf_iterator<char> {} };
}

int CountImageResources(HMODULE module)
{
    int count = 0;
    EnumResourceTypesW(
        module,
        [](HMODULE m, LPWSTR type, LONG_PTR countPtr) -> BOOL {
            EnumResourceNamesW(
                m, type,
                [](HMODULE m2, LPCWSTR t, LPWSTR name, LONG_PTR c) -> BOOL {
                    EnumResourceLanguagesW(
                        m2, t, name,
                        [](HMODULE, LPCWSTR, LPCWSTR, WORD, LONG_PTR c2) -> BOOL {
                            ++*reinterpret_cast<int*>(c2);
                            return TRUE;
                        },
                        c);
                    return TRUE;
                },
                countPtr);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&count));
    return count;
}

} // namespace

TEST(ImageResources, EveryResourceOfTheResFileIsInTheImageWithItsTypeIdLanguageAndBytes)
{
    const std::vector<ResEntry> entries = ReadRes(ReadFile(TESSELO_RES_PATH));
    ASSERT_GT(entries.size(), 20u) << TESSELO_RES_PATH;
    HMODULE module = GetModuleHandleW(nullptr);
    for (const ResEntry& e : entries) {
        const LPCWSTR name = e.id != 0 ? MAKEINTRESOURCEW(e.id) : e.name.c_str();
        HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(e.type), name, e.language);
        ASSERT_NE(found, nullptr) << "type " << e.type << " id " << e.id << " language " << e.language;
        const DWORD size = SizeofResource(module, found);
        const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + size), e.data)
            << "type " << e.type << " id " << e.id << " language " << e.language;
    }
    EXPECT_EQ(CountImageResources(module), static_cast<int>(entries.size())) << "the image has no resource of its own";
}

TEST(ImageResources, TheManifestIsTheImagesAndWindowsAppliesItsDpiAwareness)
{
    HMODULE module = GetModuleHandleW(nullptr);
    EXPECT_NE(FindResourceExW(module, MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1), 1033), nullptr);
    EXPECT_TRUE(IsProcessDPIAware());
}

TEST(ImageResources, StringsReadThroughTheWideApiOnAnyCodePage)
{
    // The ANSI code page of this run (932 when the test asks for it) does not
    // matter: the text is UTF-16 in the image and read as such.
    wchar_t text[64] {};
    ASSERT_GT(LoadStringW(GetModuleHandleW(nullptr), 57345, text, 64), 0);
    EXPECT_STREQ(text, L"準備完了");
}
