// The loader against data no resource compiler writes: everything cut short,
// sizes past the end, and the odd forms other compilers do write. Each must
// give a clean failure (and, under the sanitizers, read nothing past its span).

#include "framework/AfxRes.h"
#include "framework/ResourceFile.h"
#include "res/resource.h"
#include "ImageDecoder.h"
#include "ResBlob.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

namespace {

const CResourceFile& Resources() { return *AfxGetResourceFile(); }

ResourceBytes Raw(std::uint16_t type, std::uint16_t id) { return Resources().Find(type, id).value_or(ResourceBytes()); }

// The compiled file as the build wrote it (the embedded copy is the same bytes).
std::vector<std::uint8_t> WholeFile()
{
    std::ifstream in(TESSELO_RES_FILE, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(MalformedResources, TruncatedFileParsesOnlyAtEntryBoundaries)
{
    const auto file = WholeFile();
    const auto whole = CResourceFile::Parse(file);
    ASSERT_TRUE(whole);
    // Where each entry ends, up to its padding: the only lengths that still parse,
    // since the last entry of a file may go without its padding.
    std::vector<std::pair<std::size_t, std::size_t>> ends { { 0, 0 }, { 32, 32 } };
    for (const auto& e : whole->Entries()) {
        const auto end = static_cast<std::size_t>(e.data.data() + e.data.size() - file.data());
        ends.emplace_back(end, (end + 3) / 4 * 4);
    }
    for (std::size_t n = 0; n < file.size(); ++n) {
        const std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        const bool atAnEnd
            = std::any_of(ends.begin(), ends.end(), [n](auto r) { return n >= r.first && n <= r.second; });
        ASSERT_EQ(CResourceFile::Parse(cut).has_value(), atAnEnd) << n;
    }
}

TEST(MalformedResources, EntrySizesPastTheEndAreRefused)
{
    const std::vector<std::uint8_t> data { 1, 2, 3, 4 };
    struct Case {
        const char* what;
        std::uint32_t dataSize;
        std::uint32_t headerSize;
    };
    const Case cases[] = {
        { "data past the end", 5, 32 },
        { "data size near 2^32", 0xFFFFFFFF, 32 },
        { "header past the end", 4, 0x7FFFFFFF },
        { "header shorter than its fields", 4, 16 },
        { "header smaller than its sizes", 4, 4 },
    };
    constexpr unsigned kRawData = 10;
    for (const auto& c : cases) {
        ResBlob file = ResFileHeader();
        file.U32(c.dataSize).U32(c.headerSize).Ord(kRawData).Ord(1).U32(0).U16(0).U16(0x0411).U32(0).U32(0);
        file.Append(data);
        EXPECT_FALSE(CResourceFile::Parse(file.Span())) << c.what;
    }
    ResBlob named = ResFileHeader();
    named.U32(4).U32(0x30).Sz("NAMED").Ord(1); // a text type with no room for its fields
    EXPECT_FALSE(CResourceFile::Parse(named.Span()));
}

TEST(MalformedResources, FindFallsBackToTheSameLanguageThenNeutralThenAny)
{
    const std::uint8_t us[] { 1 }, jp[] { 2 }, neutral[] { 3 }, sublang[] { 4 };
    ResBlob file = ResFileHeader();
    AppendResEntry(file, ResType::kMenu, 1, 0x0409, us);
    AppendResEntry(file, ResType::kMenu, 1, 0x0411, jp);
    AppendResEntry(file, ResType::kMenu, 2, 0x0409, us);
    AppendResEntry(file, ResType::kMenu, 2, 0x0000, neutral);
    AppendResEntry(file, ResType::kMenu, 3, 0x0409, us);
    AppendResEntry(file, ResType::kMenu, 4, 0x0811, sublang);
    AppendResEntry(file, ResType::kMenu, 4, 0x0000, neutral);
    const auto res = CResourceFile::Parse(file.Span());
    ASSERT_TRUE(res);
    struct Case {
        std::uint16_t id;
        std::uint8_t expected;
    };
    for (const Case c : { Case { 1, 2 }, Case { 2, 3 }, Case { 3, 1 }, Case { 4, 4 } })
        EXPECT_EQ(res->Find(ResType::kMenu, c.id)->front(), c.expected) << c.id;
    EXPECT_FALSE(res->Find(ResType::kMenu, 5));
    EXPECT_FALSE(res->Find(ResType::kDialog, 1));
}

TEST(MalformedResources, MissingResourcesGiveNothing)
{
    EXPECT_FALSE(Resources().LoadString(1));
    EXPECT_FALSE(Resources().LoadString(129)); // in block 9, but not there
    EXPECT_FALSE(Resources().LoadString(0x10000));
    EXPECT_FALSE(Resources().LoadMenu(1));
    EXPECT_FALSE(Resources().LoadAccelerators(1));
    EXPECT_FALSE(Resources().LoadToolBar(1));
    EXPECT_FALSE(Resources().LoadDialog(1));
    EXPECT_TRUE(LoadBitmap(Resources(), 1).isNull());
    EXPECT_TRUE(LoadIconGroup(Resources(), 1).empty());
    EXPECT_TRUE(LoadIcon(Resources(), 1, 16).isNull());
}

// Every strict prefix of a compiled resource is malformed for its decoder.
TEST(MalformedResources, EveryCutOfACompiledResourceIsRefused)
{
    struct Case {
        const char* what;
        ResourceBytes data;
        bool (*parses)(ResourceBytes);
    };
    const Case cases[] = {
        { "menu", Raw(ResType::kMenu, IDR_FRAME), [](ResourceBytes b) { return ParseMenu(b).has_value(); } },
        { "accelerators", Raw(ResType::kAccelerator, IDR_FRAME),
            [](ResourceBytes b) { return ParseAccelerators(b).has_value(); } },
        { "toolbar", Raw(ResType::kToolbar, IDR_FRAME),
            [](ResourceBytes b) { return ParseToolBarLayout(b).has_value(); } },
        { "dialog", Raw(ResType::kDialog, IDD_ABOUT),
            [](ResourceBytes b) { return ParseDialogTemplate(b).has_value(); } },
        { "icon group", Raw(ResType::kGroupIcon, IDR_FRAME),
            [](ResourceBytes b) { return ParseIconGroup(b).has_value(); } },
        { "bitmap", Raw(ResType::kBitmap, IDR_FRAME), [](ResourceBytes b) { return !DecodeBitmap(b).isNull(); } },
        { "4-bit icon", Raw(ResType::kIcon, 4), [](ResourceBytes b) { return !DecodeIconImage(b).isNull(); } },
        { "32-bit icon", Raw(ResType::kIcon, 13), [](ResourceBytes b) { return !DecodeIconImage(b).isNull(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.parses(c.data));
        for (std::size_t n = 0; n < c.data.size(); ++n) {
            // A copy of exactly n bytes, so that a read past it is a read past the heap block.
            const std::vector<std::uint8_t> cut(c.data.begin(), c.data.begin() + static_cast<std::ptrdiff_t>(n));
            ASSERT_FALSE(c.parses(cut)) << n;
        }
    }
}

TEST(MalformedResources, BadStringBlocks)
{
    ResBlob block;
    block.U16(2).U16('O').U16('K').U16(0).U16(5).U16('x'); // text 2 claims 5 units, has 1
    EXPECT_EQ(ParseStringBlock(block.Span(), 0), "OK");
    EXPECT_FALSE(ParseStringBlock(block.Span(), 1)); // empty slot
    EXPECT_FALSE(ParseStringBlock(block.Span(), 2)); // runs past the end
    EXPECT_FALSE(ParseStringBlock(block.Span(), 3)); // after it: nothing to read
    EXPECT_FALSE(ParseStringBlock(block.Span(), 16));
    EXPECT_FALSE(ParseStringBlock({}, 0));

    ResBlob surrogates;
    surrogates.U16(4).U16(0xD83D).U16(0xDE00).U16(0xDC00).U16('a'); // a pair, then a lone low half
    EXPECT_EQ(ParseStringBlock(surrogates.Span(), 0), "\U0001F600\uFFFDa");
}

TEST(MalformedResources, MenusWithoutAnEndOrTooDeepAreRefused)
{
    ResBlob endless;
    endless.U16(0).U16(0).U16(0).U16(1).Sz("a").U16(0).U16(2).Sz("b");
    EXPECT_FALSE(ParseMenu(endless.Span()));

    ResBlob extended;
    extended.U16(1).U16(4).U32(0).U16(0x80).U16(1).Sz("a");
    EXPECT_FALSE(ParseMenu(extended.Span()));

    const auto nested = [](int depth) {
        ResBlob menu;
        menu.U16(0).U16(0);
        for (int i = 0; i < depth; ++i)
            menu.U16(MenuItem::kPopup | MenuItem::kEnd).Sz("p");
        menu.U16(MenuItem::kEnd).U16(7).Sz("leaf");
        return ParseMenu(menu.Span());
    };
    ASSERT_TRUE(nested(16));
    EXPECT_FALSE(nested(17));
    EXPECT_FALSE(nested(100000));
}

TEST(MalformedResources, AcceleratorsAndToolBarsThatDoNotAddUp)
{
    ResBlob noEnd;
    noEnd.U16(0x0B).U16('C').U16(57634).U16(0);
    EXPECT_FALSE(ParseAccelerators(noEnd.Span()));
    EXPECT_FALSE(ParseAccelerators({}));

    ResBlob tooMany;
    tooMany.U16(1).U16(16).U16(15).U16(3).U16(57635).U16(57634);
    EXPECT_FALSE(ParseToolBarLayout(tooMany.Span()));
    ResBlob version2;
    version2.U16(2).U16(16).U16(15).U16(1).U16(57635);
    EXPECT_FALSE(ParseToolBarLayout(version2.Span()));
}

ResBlob BitmapHeader(
    std::int32_t width, std::int32_t height, unsigned bits, std::uint32_t compression, std::uint32_t coloursUsed = 0)
{
    ResBlob dib;
    dib.U32(40).U32(static_cast<std::uint32_t>(width)).U32(static_cast<std::uint32_t>(height)).U16(1).U16(bits);
    dib.U32(compression).U32(0).U32(0).U32(0).U32(coloursUsed).U32(0);
    return dib;
}

TEST(MalformedResources, BitmapHeadersThatLieAreRefused)
{
    struct Case {
        const char* what;
        ResBlob dib;
    };
    const Case cases[] = {
        { "huge width", BitmapHeader(0x7FFFFFFF, 1, 32, 0) },
        { "huge height", BitmapHeader(1, 0x7FFFFFFF, 32, 0) },
        { "most negative height", BitmapHeader(1, INT32_MIN, 32, 0) },
        { "zero width", BitmapHeader(0, 1, 32, 0) },
        { "odd bit count", BitmapHeader(1, 1, 7, 0) },
        { "run-length compressed", BitmapHeader(1, 1, 8, 1) },
        { "palette past 256", BitmapHeader(1, 1, 8, 0, 0x40000000) },
        { "pixels missing", BitmapHeader(4, 4, 32, 0) },
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseDib(c.dib.Span())) << c.what;
        EXPECT_TRUE(DecodeBitmap(c.dib.Span()).isNull()) << c.what;
        EXPECT_TRUE(DecodeIconImage(c.dib.Span()).isNull()) << c.what;
    }

    ResBlob topDown = BitmapHeader(2, -2, 32, 0);
    topDown.U32(0xFFFF0000).U32(0xFF00FF00).U32(0xFF0000FF).U32(0xFFFFFFFF);
    const auto image = DecodeBitmap(topDown.Span());
    ASSERT_EQ(std::pair(image.width(), image.height()), std::pair(2, 2));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u); // first row stored is the top
}

// The minimal extended dialog header, then items added by the caller.
ResBlob DialogHeader(unsigned items, std::uint32_t style = 0x80C80000)
{
    ResBlob d;
    d.U16(1).U16(0xFFFF).U32(0).U32(0).U32(style).U16(items).U16(0).U16(0).U16(100).U16(50);
    d.U16(0).U16(0).Sz("t");
    return d;
}

TEST(MalformedResources, DialogControlsMayNameTheirClassOrGiveItsOrdinal)
{
    ResBlob d = DialogHeader(3);
    d.Align4().U32(0).U32(0).U32(0x50000000).U16(1).U16(2).U16(3).U16(4).U32(10).Ord(0x82).Sz("a").U16(0);
    d.Align4().U32(0).U32(0).U32(0x50000000).U16(1).U16(2).U16(3).U16(4).U32(11).Sz("static").Sz("b").U16(0);
    d.Align4()
        .U32(0)
        .U32(0)
        .U32(0x50000000)
        .U16(1)
        .U16(2)
        .U16(3)
        .U16(4)
        .U32(12)
        .Sz("MyClass")
        .Sz("c")
        .U16(2)
        .U8(7)
        .U8(8);
    const auto t = ParseDialogTemplate(d.Span());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->items.size(), 3u);
    EXPECT_TRUE(t->items[0].windowClass.IsOrdinal(kStaticClass));
    EXPECT_TRUE(t->items[1].windowClass.IsOrdinal(kStaticClass));
    EXPECT_FALSE(t->items[2].windowClass.isOrdinal);
    EXPECT_EQ(t->items[2].windowClass.text, "MyClass");
    EXPECT_EQ(t->items[2].creationData, (std::vector<std::uint8_t> { 7, 8 }));
    EXPECT_FALSE(t->hasFont);
}

TEST(MalformedResources, DialogsCutShortOrCountingMoreItemsAreRefused)
{
    EXPECT_FALSE(ParseDialogTemplate(DialogHeader(1).Span()));
    EXPECT_FALSE(ParseDialogTemplate(DialogHeader(0xFFFF).Span()));
    EXPECT_FALSE(ParseDialogTemplate(DialogHeader(0, 0x80C80040).Span())); // a font promised, none there
    ASSERT_TRUE(ParseDialogTemplate(DialogHeader(0).Span()));

    ResBlob extra = DialogHeader(1);
    extra.Align4().U32(0).U32(0).U32(0).U16(0).U16(0).U16(1).U16(1).U32(1).Ord(0x80).Sz("x").U16(0xFFFF);
    EXPECT_FALSE(ParseDialogTemplate(extra.Span()));
}

TEST(MalformedResources, IconGroupsPointingAtMissingOrBrokenImagesLoadNothing)
{
    const auto group = [](std::uint16_t iconId) {
        ResBlob g;
        g.U16(0).U16(1).U16(1).U8(16).U8(16).U8(0).U8(0).U16(1).U16(32).U32(100).U16(iconId);
        return g;
    };
    const std::uint8_t junk[] { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13 };
    ResBlob file = ResFileHeader();
    AppendResEntry(file, ResType::kGroupIcon, 1, 0x0411, group(5).Span());
    AppendResEntry(file, ResType::kGroupIcon, 2, 0x0411, group(6).Span());
    AppendResEntry(file, ResType::kIcon, 6, 0x0411, junk);
    const auto res = CResourceFile::Parse(file.Span());
    ASSERT_TRUE(res);
    EXPECT_TRUE(LoadIconGroup(*res, 1).empty());
    EXPECT_TRUE(LoadIconGroup(*res, 2).empty());
    EXPECT_TRUE(LoadIcon(*res, 1, 16).isNull());
    EXPECT_TRUE(LoadIcon(*res, 2, 16).isNull());

    ResBlob cursorGroup;
    cursorGroup.U16(0).U16(2).U16(0);
    EXPECT_FALSE(ParseIconGroup(cursorGroup.Span()));
}

// Random damage to the compiled file, each copy run through every typed load:
// nothing may crash or read out of bounds, whatever comes back.
TEST(MalformedResources, DamagedCopiesOfTheCompiledFileLoadWithoutFaults)
{
    const auto original = WholeFile();
    std::mt19937 random(20261224);
    int parsed = 0;
    for (int round = 0; round < 300; ++round) {
        auto bytes = original;
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i)
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        const auto file = CResourceFile::Parse(bytes);
        if (!file)
            continue;
        ++parsed;
        for (unsigned id : { 100u, 128u, 57344u, 59392u, 61203u })
            (void)file->LoadString(id);
        (void)file->LoadMenu(IDR_FRAME);
        (void)file->LoadAccelerators(IDR_FRAME);
        (void)file->LoadToolBar(IDR_FRAME);
        (void)file->LoadDialog(IDD_ABOUT);
        (void)LoadBitmap(*file, IDR_FRAME);
        (void)LoadIconGroup(*file, IDR_FRAME);
    }
    EXPECT_GT(parsed, 0);
}

} // namespace
