// The test prefix must give Windows programs what Japanese text needs: the
// code page 932 for the narrow API, and installed faces behind the names the
// user interface asks for. Run with TESSELO_WINE_CP932=1 (tools/wine/run --cp932).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(CodePage, NarrowApiReadsShiftJis)
{
    EXPECT_EQ(GetACP(), 932u);
    // "あ" in code page 932 is 0x82 0xA0: a lead byte and its trail.
    const char text[] = "\x82\xa0";
    EXPECT_TRUE(IsDBCSLeadByte(0x82));
    wchar_t wide[4] {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, wide, 4), 2);
    EXPECT_EQ(wide[0], L'\u3042');
    EXPECT_EQ(CharNextA(text), text + 2);
}

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};

// What GDI picks for a requested face. Wine reports a replaced face under the
// name that was asked for, so the font file itself tells which face it is: its
// naming table is compared with that of the face asked for by its own name.
struct Resolved {
    std::wstring family;
    std::vector<char> names;
    int charset { -1 };
    bool hasHiragana { false };
};

constexpr DWORD kNameTable = 'n' | ('a' << 8) | ('m' << 16) | ('e' << 24);

Resolved Resolve(const wchar_t* face, BYTE charset)
{
    std::unique_ptr<HDC__, DcDeleter> dc(CreateCompatibleDC(nullptr));
    LOGFONTW request {};
    request.lfHeight = -12;
    request.lfCharSet = charset;
    lstrcpynW(request.lfFaceName, face, LF_FACESIZE);
    std::unique_ptr<HFONT__, FontDeleter> font(CreateFontIndirectW(&request));
    HGDIOBJ old = SelectObject(dc.get(), font.get());

    Resolved resolved;
    UINT size = GetOutlineTextMetricsW(dc.get(), 0, nullptr);
    if (size != 0) {
        std::vector<char> buffer(size);
        auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        if (GetOutlineTextMetricsW(dc.get(), size, metrics) != 0) {
            resolved.family = reinterpret_cast<const wchar_t*>(
                buffer.data() + reinterpret_cast<std::uintptr_t>(metrics->otmpFamilyName));
            resolved.charset = metrics->otmTextMetrics.tmCharSet;
        }
    }
    DWORD namesSize = GetFontData(dc.get(), kNameTable, 0, nullptr, 0);
    if (namesSize != GDI_ERROR) {
        resolved.names.resize(namesSize);
        GetFontData(dc.get(), kNameTable, 0, resolved.names.data(), namesSize);
    }
    WORD glyph = 0xffff;
    GetGlyphIndicesW(dc.get(), L"\u3042", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
    resolved.hasHiragana = glyph != 0xffff;
    SelectObject(dc.get(), old);
    return resolved;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Whether a naming table holds a name; the Windows platform's names are
// stored in UTF-16, big-endian.
bool NamesHold(const std::vector<char>& names, const wchar_t* name)
{
    std::string encoded;
    for (const wchar_t* p = name; *p != 0; ++p) {
        encoded += char(*p >> 8);
        encoded += char(*p & 0xff);
    }
    return std::string(names.begin(), names.end()).find(encoded) != std::string::npos;
}

TEST(Fonts, JapaneseUiFacesResolveToIpaGothic)
{
    struct Case {
        const wchar_t* requested;
        const wchar_t* installed;
    } cases[] = {
        { L"MS UI Gothic", L"IPAPGothic" },
        { L"MS PGothic", L"IPAPGothic" },
        { L"MS Gothic", L"IPAGothic" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.requested));
        Resolved installed = Resolve(c.installed, DEFAULT_CHARSET);
        ASSERT_TRUE(NamesHold(installed.names, c.installed)) << Narrow(c.installed) << " not installed";
        for (BYTE charset : { BYTE(DEFAULT_CHARSET), BYTE(SHIFTJIS_CHARSET) }) {
            SCOPED_TRACE(int(charset));
            Resolved r = Resolve(c.requested, charset);
            EXPECT_TRUE(r.names == installed.names) << "another face than " << Narrow(c.installed);
            EXPECT_EQ(r.charset, SHIFTJIS_CHARSET);
            EXPECT_TRUE(r.hasHiragana);
        }
    }
}

TEST(Fonts, WineOwnFacesAreInstalled)
{
    // Dialogs and common controls draw with these; without the prefix's font
    // links they fall back to whatever fontconfig offers.
    for (const wchar_t* face : { L"Tahoma", L"Marlett" }) {
        SCOPED_TRACE(Narrow(face));
        EXPECT_EQ(Narrow(Resolve(face, DEFAULT_CHARSET).family), Narrow(face));
    }
}

} // namespace
