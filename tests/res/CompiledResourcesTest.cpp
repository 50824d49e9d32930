// The resources the build compiled from res/ and embedded, read back through the
// framework's loader and checked against the values the program relies on.

#include "framework/AfxRes.h"
#include "framework/ResourceFile.h"
#include "framework/ResourceReader.h"
#include "res/resource.h"
#include "ImageDecoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const CResourceFile& Resources()
{
    const CResourceFile* file = AfxGetResourceFile();
    if (!file)
        throw std::runtime_error("no embedded resources");
    return *file;
}

ResourceBytes Raw(std::uint16_t type, std::uint16_t id, std::uint16_t language = CResourceFile::kDefaultLanguage)
{
    const auto data = Resources().Find(type, id, language);
    return data ? *data : ResourceBytes();
}

std::vector<std::uint8_t> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(CompiledResources, EmbeddedBytesAreTheCompiledFile)
{
    const auto bytes = ReadFile(TESSELO_RES_FILE);
    const auto file = CResourceFile::Parse(bytes);
    ASSERT_TRUE(file);
    const auto& embedded = Resources().Entries();
    ASSERT_EQ(file->Entries().size(), embedded.size());
    for (std::size_t i = 0; i < embedded.size(); ++i) {
        const auto& a = file->Entries()[i];
        const auto& b = embedded[i];
        EXPECT_EQ(a.type.ordinal, b.type.ordinal);
        EXPECT_EQ(a.name.ordinal, b.name.ordinal);
        EXPECT_EQ(a.language, b.language);
        EXPECT_TRUE(std::equal(a.data.begin(), a.data.end(), b.data.begin(), b.data.end()));
    }
}

TEST(CompiledResources, EveryResourceIsJapaneseButTheManifest)
{
    std::vector<std::pair<unsigned, unsigned>> english;
    for (const auto& e : Resources().Entries()) {
        ASSERT_TRUE(e.type.isOrdinal && e.name.isOrdinal);
        if (e.language != 0x0411)
            english.emplace_back(e.type.ordinal, e.language);
    }
    EXPECT_EQ(english, (std::vector<std::pair<unsigned, unsigned>> { { ResType::kManifest, 0x0409 } }));
}

// ---------------------------------------------------------------------------

TEST(CompiledResources, MenuHasThePopupsItemsShortcutsAndIds)
{
    struct Item {
        const char* text;
        unsigned id;
    };
    struct Popup {
        const char* text;
        std::vector<Item> items;
    };
    const std::vector<Popup> expected {
        { "ファイル(&F)", { { "アプリケーションの終了(&X)", ID_APP_EXIT } } },
        { "編集(&E)",
            { { "元に戻す(&U)\tCtrl+Z", ID_EDIT_UNDO }, { "", 0 }, { "切り取り(&T)\tCtrl+X", ID_EDIT_CUT },
                { "コピー(&C)\tCtrl+C", ID_EDIT_COPY }, { "貼り付け(&P)\tCtrl+V", ID_EDIT_PASTE } } },
        { "表示(&V)", { { "ツール バー(&T)", ID_VIEW_TOOLBAR }, { "ステータス バー(&S)", ID_VIEW_STATUS_BAR } } },
        { "ヘルプ(&H)", { { "バージョン情報 Tesselo(&A)...", ID_APP_ABOUT } } },
    };
    const auto menu = Resources().LoadMenu(IDR_FRAME);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->size(), expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p) {
        const MenuItem& popup = (*menu)[p];
        SCOPED_TRACE(popup.text);
        EXPECT_EQ(popup.text, expected[p].text);
        EXPECT_EQ(popup.flags, MenuItem::kPopup);
        ASSERT_EQ(popup.items.size(), expected[p].items.size());
        for (std::size_t i = 0; i < popup.items.size(); ++i) {
            const MenuItem& item = popup.items[i];
            EXPECT_EQ(item.text, expected[p].items[i].text);
            EXPECT_EQ(item.id, expected[p].items[i].id);
            // No item is checked, greyed or disabled in the template.
            EXPECT_EQ(item.flags, 0);
            EXPECT_EQ(item.separator, expected[p].items[i].id == 0);
            EXPECT_TRUE(item.items.empty());
        }
    }
}

TEST(CompiledResources, AcceleratorsAreTheTenVirtualKeyEntriesInOrder)
{
    constexpr std::uint8_t base = FVIRTKEY | FNOINVERT;
    const std::vector<std::tuple<std::uint8_t, std::uint16_t, std::uint16_t>> expected {
        { base | FCONTROL, 0x43, ID_EDIT_COPY },
        { base | FCONTROL, 0x56, ID_EDIT_PASTE },
        { base | FALT, VK_BACK, ID_EDIT_UNDO },
        { base | FSHIFT, VK_DELETE, ID_EDIT_CUT },
        { base, VK_F6, ID_NEXT_PANE },
        { base | FSHIFT, VK_F6, ID_PREV_PANE },
        { base | FCONTROL, VK_INSERT, ID_EDIT_COPY },
        { base | FSHIFT, VK_INSERT, ID_EDIT_PASTE },
        { base | FCONTROL, 0x58, ID_EDIT_CUT },
        { base | FCONTROL | 0x80, 0x5A, ID_EDIT_UNDO },
    };
    const auto table = Resources().LoadAccelerators(IDR_FRAME);
    ASSERT_TRUE(table);
    std::vector<std::tuple<std::uint8_t, std::uint16_t, std::uint16_t>> actual;
    for (const auto& e : *table)
        actual.emplace_back(e.flags, e.key, e.command);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(Raw(ResType::kAccelerator, IDR_FRAME).size(), 80u);
}

TEST(CompiledResources, ToolBarLayoutIsTheEighteenBytes)
{
    const std::vector<std::uint8_t> expected {
        1,
        0,
        16,
        0,
        15,
        0,
        5,
        0,
        0x23,
        0xE1,
        0x22,
        0xE1,
        0x25,
        0xE1,
        0,
        0,
        0x40,
        0xE1,
    };
    const auto raw = Raw(ResType::kToolbar, IDR_FRAME);
    EXPECT_EQ(std::vector<std::uint8_t>(raw.begin(), raw.end()), expected);
    const auto layout = Resources().LoadToolBar(IDR_FRAME);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 16);
    EXPECT_EQ(layout->height, 15);
    EXPECT_EQ(layout->items,
        (std::vector<std::uint16_t> { ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR, ID_APP_ABOUT }));
}

TEST(CompiledResources, ToolBarBitmapIsSixteenColoursBottomUpWithTheStandardPalette)
{
    const auto dib = ParseDib(Raw(ResType::kBitmap, IDR_FRAME));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->headerSize, 40u);
    EXPECT_EQ(dib->width, 64);
    EXPECT_EQ(dib->height, 15); // positive: bottom-up
    EXPECT_EQ(dib->bitCount, 4);
    EXPECT_EQ(dib->compression, 0u);
    EXPECT_EQ(dib->pixels.size(), 480u);
    EXPECT_EQ(dib->palette,
        (std::vector<std::uint32_t> { 0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF }));
    EXPECT_EQ(Raw(ResType::kBitmap, IDR_FRAME).size(), 40u + 64u + 480u);
}

TEST(CompiledResources, EachButtonImageIsDrawnOnLightGrey)
{
    const auto bar = LoadBitmap(Resources(), IDR_FRAME);
    ASSERT_EQ(bar.width(), 64);
    ASSERT_EQ(bar.height(), 15);
    for (int button = 0; button < 4; ++button) {
        int drawn = 0;
        int yellow = 0;
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 16; ++x) {
                const std::uint32_t c = bar.pixel(button * 16 + x, y) & 0xFFFFFF;
                drawn += c != 0xC0C0C0;
                yellow += c == 0xFFFF00;
            }
        }
        SCOPED_TRACE(button);
        EXPECT_EQ(bar.pixel(button * 16, 0) & 0xFFFFFF, 0xC0C0C0u); // the background
        EXPECT_GE(drawn, 30);
        EXPECT_LE(drawn, 16 * 15 - 30);
        EXPECT_EQ(yellow > 0, button == 3); // only the question mark is yellow
    }
}

TEST(CompiledResources, IconGroupHoldsTheThirteenImagesInOrder)
{
    struct Expected {
        int size;
        int bits;
    };
    const Expected expected[] = {
        { 48, 4 },
        { 32, 4 },
        { 24, 4 },
        { 16, 4 },
        { 48, 8 },
        { 32, 8 },
        { 24, 8 },
        { 16, 8 },
        { 256, 32 },
        { 48, 32 },
        { 32, 32 },
        { 24, 32 },
        { 16, 32 },
    };
    const auto images = LoadIconGroup(Resources(), IDR_FRAME);
    ASSERT_EQ(images.size(), std::size(expected));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& icon = images[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(icon.entry.width, expected[i].size);
        EXPECT_EQ(icon.entry.height, expected[i].size);
        EXPECT_EQ(icon.entry.bitCount, expected[i].bits);
        EXPECT_EQ(icon.entry.colorCount, expected[i].bits == 4 ? 16 : 0);
        EXPECT_EQ(icon.entry.planes, 1);
        EXPECT_EQ(icon.entry.iconId, i + 1);
        EXPECT_EQ(icon.entry.bytesInRes, Raw(ResType::kIcon, icon.entry.iconId).size());
        EXPECT_EQ(icon.png, expected[i].size == 256);
        // The rounded corners are (mostly) transparent and the middle is opaque,
        // so the mask or the alpha channel came through the decoder.
        const int s = expected[i].size;
        ASSERT_EQ(icon.image.width(), s);
        ASSERT_EQ(icon.image.height(), s);
        EXPECT_LT(Alpha(icon.image.pixel(0, 0)), expected[i].bits == 32 ? 128 : 1);
        EXPECT_LT(Alpha(icon.image.pixel(s - 1, s - 1)), expected[i].bits == 32 ? 128 : 1);
        EXPECT_EQ(Alpha(icon.image.pixel(s / 2, s / 3)), 255);
    }
    // The 8-bit images carry a full palette; the 4-bit ones the sixteen colours.
    EXPECT_EQ(ParseDib(Raw(ResType::kIcon, 1), true)->palette.size(), 16u);
    EXPECT_EQ(ParseDib(Raw(ResType::kIcon, 5), true)->palette.size(), 256u);
}

TEST(CompiledResources, IconBySizePrefersTheExactThenTheNextLarger)
{
    const std::pair<int, int> cases[]
        = { { 16, 16 }, { 20, 24 }, { 32, 32 }, { 40, 48 }, { 64, 256 }, { 512, 256 }, { 8, 16 } };
    for (const auto& [asked, given] : cases) {
        const auto icon = LoadIcon(Resources(), IDR_FRAME, asked);
        EXPECT_EQ(icon.width(), given) << asked;
        // Of the images of one size the one with the most colours.
        EXPECT_TRUE(icon.hasAlphaChannel()) << asked;
    }
}

TEST(CompiledResources, AboutDialogTemplate)
{
    const auto d = Resources().LoadDialog(IDD_ABOUT);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->extended);
    EXPECT_EQ(d->helpId, 0u);
    EXPECT_EQ(d->exStyle, 0u);
    EXPECT_EQ(d->style, 0x80C800C8u);
    EXPECT_EQ(d->style, std::uint32_t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS));
    EXPECT_EQ(std::tuple(d->x, d->y, d->cx, d->cy), std::tuple(0, 0, 170, 62));
    EXPECT_TRUE(d->menu.IsOrdinal(0));
    EXPECT_TRUE(d->windowClass.IsOrdinal(0));
    EXPECT_EQ(d->title, "バージョン情報 Tesselo");
    EXPECT_TRUE(d->hasFont);
    EXPECT_EQ(d->pointSize, 9);
    EXPECT_EQ(d->weight, 0);
    EXPECT_FALSE(d->italic);
    EXPECT_EQ(d->charset, DEFAULT_CHARSET);
    EXPECT_EQ(d->typeface, "MS UI Gothic");

    struct Control {
        std::uint16_t cls;
        int id;
        ResRef title;
        int x, y, cx, cy;
        std::uint32_t style;
    };
    const auto text = [](const char* t) { return ResRef { false, 0, t }; };
    const Control expected[] = {
        { kStaticClass, -1, ResRef { true, 128, "" }, 14, 14, 21, 20, 0x50000003 },
        { kStaticClass, -1, text("Tesselo, Version 1.0"), 42, 14, 114, 8, 0x50020080 },
        { kStaticClass, -1, text("Copyright (C) 2026 Tesselo"), 42, 26, 114, 8, 0x50020000 },
        { kButtonClass, IDOK, text("OK"), 113, 41, 50, 14, 0x50030001 },
    };
    ASSERT_EQ(d->items.size(), std::size(expected));
    for (std::size_t i = 0; i < d->items.size(); ++i) {
        const DialogItem& item = d->items[i];
        const Control& want = expected[i];
        SCOPED_TRACE(i);
        EXPECT_TRUE(item.windowClass.IsOrdinal(want.cls));
        EXPECT_EQ(item.id, want.id);
        EXPECT_EQ(item.title.isOrdinal, want.title.isOrdinal);
        EXPECT_EQ(item.title.ordinal, want.title.ordinal);
        EXPECT_EQ(item.title.text, want.title.text);
        EXPECT_EQ(std::tuple(item.x, item.y, item.cx, item.cy), std::tuple(want.x, want.y, want.cx, want.cy));
        EXPECT_EQ(item.style, want.style);
        EXPECT_EQ(item.exStyle, 0u);
        EXPECT_EQ(item.helpId, 0u);
        EXPECT_TRUE(item.creationData.empty());
    }
}

TEST(CompiledResources, StringTableHasTheThirtySevenTexts)
{
    const std::vector<std::pair<unsigned, std::string>> expected {
        { 100, "OLE の初期化に失敗しました。OLE ライブラリのバージョンが正しいことを確認してください。" },
        { 128, "Tesselo" },
        { 57344, "Tesselo" },
        { 57345, "準備完了" },
        { 57632, "選択範囲を消去\n消去" },
        { 57633, "すべて消去\nすべて消去" },
        { 57634, "選択範囲をコピーしてクリップボードに保存\nコピー" },
        { 57635, "選択範囲を切り取ってクリップボードに保存\n切り取り" },
        { 57636, "指定した文字列の検索\n検索" },
        { 57637, "クリップボードの内容を貼り付け\n貼り付け" },
        { 57640, "直前に行った動作を繰り返す\n繰り返し" },
        { 57641, "指定した文字列を他の文字列で置換\n置換" },
        { 57642, "ファイル内のすべてを選択\nすべて選択" },
        { 57643, "直前に行った動作を元に戻す\n元に戻す" },
        { 57644, "取り消した操作をやり直す\nやり直す" },
        { 57653, "作業中のウィンドウを分割\n分割" },
        { 57664, "プログラム情報、バージョン、著作権を表示します。\nバージョン情報" },
        { 57665, "アプリケーションを終了し、ドキュメントの保存を指示\n終了" },
        { 57680, "次のウィンドウに切り替える\n次のペイン" },
        { 57681, "前のウィンドウに切り替える\n前のペイン" },
        { 59136, "EXT" },
        { 59137, "CAP" },
        { 59138, "NUM" },
        { 59139, "SCRL" },
        { 59140, "OVR" },
        { 59141, "REC" },
        { 59392, "ツール バーの 表示/非表示\nツール バーの表示切り替え" },
        { 59393, "ステータス バーの表示/非表示\nステータス バーの表示切り替え" },
        { 61184, "ウィンドウのサイズを変更" },
        { 61185, "ウィンドウの位置を変更" },
        { 61186, "ウィンドウを最小化する" },
        { 61187, "ウィンドウを最大化する" },
        { 61188, "次のドキュメント ウィンドウに切り替える" },
        { 61189, "前のドキュメント ウィンドウに切り替える" },
        { 61190, "作業中のウィンドウを閉じ、変更したドキュメントの保存を指示" },
        { 61202, "ウィンドウを通常のサイズに戻す" },
        { 61203, "タスク一覧をアクティブにする" },
    };
    ASSERT_EQ(expected.size(), 37u);
    for (const auto& [id, text] : expected)
        EXPECT_EQ(Resources().LoadString(id), text) << id;

    // Nothing else: every block's other slots are empty.
    std::size_t present = 0;
    for (const auto& e : Resources().Entries()) {
        if (!e.type.IsOrdinal(ResType::kString))
            continue;
        for (unsigned i = 0; i < 16; ++i)
            present += ParseStringBlock(e.data, i).has_value();
    }
    EXPECT_EQ(present, expected.size());
}

TEST(CompiledResources, PromptAndTooltipAreTheStringsPartsAroundItsFirstLineFeed)
{
    struct Case {
        UINT id;
        std::optional<std::string> text;
        std::string prompt;
        std::string tooltip;
    } cases[] = {
        { ID_APP_ABOUT, "プログラム情報、バージョン、著作権を表示します。\nバージョン情報",
            "プログラム情報、バージョン、著作権を表示します。", "バージョン情報" },
        { IDR_FRAME, "Tesselo", "Tesselo", "" }, // a frame's title, no tooltip
        { 1, std::nullopt, "", "" }, // no such string
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AfxLoadString(c.id), c.text) << c.id;
        EXPECT_EQ(AfxLoadPrompt(c.id), c.prompt) << c.id;
        EXPECT_EQ(AfxLoadTooltip(c.id), c.tooltip) << c.id;
    }
}

// ---------------------------------------------------------------------------
// The version record is read by Windows only, so its reader lives here.

struct VersionNode {
    std::string key;
    std::uint16_t type { 0 };
    ResourceBytes value;
    std::vector<VersionNode> children;
};

std::optional<VersionNode> ReadVersionNode(ResourceBytes data)
{
    CResourceReader r(data);
    VersionNode node;
    const std::uint16_t length = r.U16();
    const std::uint16_t valueLength = r.U16();
    node.type = r.U16();
    node.key = Utf8FromUtf16(r.Sz());
    r.AlignTo4();
    // Text values count 16-bit units, binary ones bytes.
    node.value = r.Bytes(node.type == 1 ? valueLength * 2u : valueLength);
    if (!r.Ok() || length > data.size() || r.Offset() > length)
        return std::nullopt;
    // The length leaves out the padding after the last node's value.
    r.AlignTo4();
    while (r.Offset() < length) {
        const auto rest = data.subspan(r.Offset(), length - r.Offset());
        auto child = ReadVersionNode(rest);
        if (!child)
            return std::nullopt;
        const std::uint16_t childLength = rest[0] | (rest[1] << 8);
        node.children.push_back(std::move(*child));
        r.Skip(childLength);
        r.AlignTo4();
        if (childLength == 0 || !r.Ok())
            return std::nullopt;
    }
    return node;
}

std::string TextValue(const VersionNode& node)
{
    CResourceReader r(node.value);
    return Utf8FromUtf16(r.Sz());
}

TEST(CompiledResources, VersionRecord)
{
    const auto root = ReadVersionNode(Raw(ResType::kVersion, VS_VERSION_INFO));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->key, "VS_VERSION_INFO");

    CResourceReader fixed(root->value);
    std::vector<std::uint32_t> fields;
    for (int i = 0; i < 13; ++i)
        fields.push_back(fixed.U32());
    EXPECT_TRUE(fixed.Ok() && fixed.AtEnd());
    EXPECT_EQ(fields,
        (std::vector<std::uint32_t> { 0xFEEF04BD, 0x00010000, // signature, structure version
            0x00010000, 0x00000001, // file version 1,0,0,1
            0x00010000, 0x00000001, // product version 1,0,0,1
            0x3F, 0, // file-flags mask, file flags
            0x00040004, 1, 0, // file OS, type, subtype
            0, 0 })); // file date

    ASSERT_EQ(root->children.size(), 2u);
    const VersionNode& strings = root->children[0];
    EXPECT_EQ(strings.key, "StringFileInfo");
    ASSERT_EQ(strings.children.size(), 1u);
    const VersionNode& block = strings.children[0];
    EXPECT_EQ(block.key, "041104B0");
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& v : block.children) {
        EXPECT_EQ(v.type, 1);
        values.emplace_back(v.key, TextValue(v));
    }
    EXPECT_EQ(values,
        (std::vector<std::pair<std::string, std::string>> { { "CompanyName", "Tesselo" },
            { "FileDescription", "Tesselo" }, { "FileVersion", "1.0.0.1" }, { "InternalName", "Tesselo.exe" },
            { "LegalCopyright", "Copyright (C) 2026 Tesselo" }, { "OriginalFilename", "Tesselo.exe" },
            { "ProductName", "Tesselo" }, { "ProductVersion", "1.0.0.1" } }));

    const VersionNode& vars = root->children[1];
    EXPECT_EQ(vars.key, "VarFileInfo");
    ASSERT_EQ(vars.children.size(), 1u);
    EXPECT_EQ(vars.children[0].key, "Translation");
    EXPECT_EQ(std::vector<std::uint8_t>(vars.children[0].value.begin(), vars.children[0].value.end()),
        (std::vector<std::uint8_t> { 0x11, 0x04, 0xB0, 0x04 }));
}

// ---------------------------------------------------------------------------

TEST(CompiledResources, ManifestAsksForTheCallersRightsAndDpiAwarenessOnly)
{
    // The id the loader reads a program's manifest from (the system's name for
    // it is a pointer on Windows).
    constexpr std::uint16_t kProcessManifest = 1;
    const auto raw = Raw(ResType::kManifest, kProcessManifest, 0x0409);
    const std::string xml(raw.begin(), raw.end());
    ASSERT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\""));

    // Every start tag in order, its blanks folded to one space and without the
    // closing slash; the prolog and end tags are skipped.
    std::vector<std::string> tags;
    for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        if (xml[at + 1] == '?' || xml[at + 1] == '/')
            continue;
        std::string tag;
        for (std::size_t i = at + 1; i < xml.size() && xml[i] != '>'; ++i) {
            const bool blank = xml[i] == ' ' || xml[i] == '\n' || xml[i] == '\r' || xml[i] == '\t';
            if (!blank)
                tag += xml[i];
            else if (!tag.empty() && tag.back() != ' ')
                tag += ' ';
        }
        if (tag.ends_with('/'))
            tag.pop_back();
        while (tag.ends_with(' '))
            tag.pop_back();
        tags.push_back(tag);
    }
    EXPECT_EQ(tags,
        (std::vector<std::string> {
            "assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"",
            "trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\"",
            "security",
            "requestedPrivileges",
            "requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"",
            "application xmlns=\"urn:schemas-microsoft-com:asm.v3\"",
            "windowsSettings",
            "dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\"",
        }));
    EXPECT_NE(xml.find(">true</dpiAware>"), std::string::npos);
    // No comments, declarations or processing instructions beyond the prolog.
    EXPECT_EQ(std::count(xml.begin(), xml.end(), '<'), 1 + 8 + 7); // prolog, start tags, end tags
}

} // namespace
