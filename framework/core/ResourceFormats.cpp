#include "framework/ResourceFormats.h"

#include "framework/ResourceReader.h"

#include <array>
#include <string_view>

namespace {

// Deeper pop-up nesting than this is taken as malformed rather than followed,
// so that a hostile template cannot exhaust the stack.
constexpr int kMaxMenuDepth = 16;

// The dialog style bit that says a font follows the title.
constexpr std::uint32_t kDialogHasFont = 0x0040;

bool ParseMenuItems(CResourceReader& r, std::vector<MenuItem>& items, int depth)
{
    if (depth > kMaxMenuDepth)
        return false;
    for (;;) {
        MenuItem item;
        const std::uint16_t flags = r.U16();
        item.flags = flags & ~MenuItem::kEnd;
        if (!item.IsPopup())
            item.id = r.U16();
        item.text = Utf8FromUtf16(r.Sz());
        if (!r.Ok())
            return false;
        // A separator is stored as an item with no flags, no id and no text.
        item.separator = item.flags == 0 && item.id == 0 && item.text.empty();
        if (item.IsPopup() && !ParseMenuItems(r, item.items, depth + 1))
            return false;
        items.push_back(std::move(item));
        if (flags & MenuItem::kEnd)
            return true;
    }
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    }
    return true;
}

ResRef ReadClass(CResourceReader& r)
{
    static constexpr std::array<std::pair<std::string_view, std::uint16_t>, 6> predefined { {
        { "BUTTON", kButtonClass },
        { "EDIT", kEditClass },
        { "STATIC", kStaticClass },
        { "LISTBOX", kListBoxClass },
        { "SCROLLBAR", kScrollBarClass },
        { "COMBOBOX", kComboBoxClass },
    } };
    ResRef ref = ReadResRef(r);
    if (ref.isOrdinal)
        return ref;
    for (const auto& [name, ordinal] : predefined) {
        if (SameNameIgnoringCase(ref.text, name)) {
            ref.isOrdinal = true;
            ref.ordinal = ordinal;
            ref.text.clear();
            break;
        }
    }
    return ref;
}

void ReadDialogHeader(CResourceReader& r, DialogTemplate& d)
{
    if (d.extended) {
        d.helpId = r.U32();
        d.exStyle = r.U32();
        d.style = r.U32();
    } else {
        d.style = r.U32();
        d.exStyle = r.U32();
    }
}

DialogItem ReadDialogItem(CResourceReader& r, bool extended)
{
    DialogItem item;
    r.AlignTo4();
    if (extended) {
        item.helpId = r.U32();
        item.exStyle = r.U32();
        item.style = r.U32();
    } else {
        item.style = r.U32();
        item.exStyle = r.U32();
    }
    item.x = r.I16();
    item.y = r.I16();
    item.cx = r.I16();
    item.cy = r.I16();
    item.id = extended ? static_cast<std::int32_t>(r.U32()) : r.I16();
    item.windowClass = ReadClass(r);
    item.title = ReadResRef(r);
    const auto extra = r.Bytes(r.U16());
    item.creationData.assign(extra.begin(), extra.end());
    return item;
}

} // namespace

ResRef ReadResRef(CResourceReader& r)
{
    ResRef ref;
    const std::uint16_t first = r.U16();
    if (first == 0)
        return ref;
    if (first == 0xFFFF) {
        ref.ordinal = r.U16();
        return ref;
    }
    std::u16string text(1, char16_t(first));
    text += r.Sz();
    ref.isOrdinal = false;
    ref.text = Utf8FromUtf16(text);
    return ref;
}

std::optional<std::string> ParseStringBlock(ResourceBytes block, unsigned index)
{
    if (index > 15)
        return std::nullopt;
    CResourceReader r(block);
    for (unsigned i = 0; i < index; ++i)
        r.Skip(std::size_t { r.U16() } * 2);
    const std::uint16_t length = r.U16();
    std::u16string text;
    for (std::uint16_t i = 0; i < length && r.Ok(); ++i)
        text.push_back(r.U16());
    if (!r.Ok() || length == 0)
        return std::nullopt;
    return Utf8FromUtf16(text);
}

std::optional<std::vector<MenuItem>> ParseMenu(ResourceBytes data)
{
    CResourceReader r(data);
    const std::uint16_t version = r.U16();
    const std::uint16_t headerSize = r.U16();
    // Version 1 is the extended template, which this reader does not take.
    if (!r.Ok() || version != 0)
        return std::nullopt;
    r.Skip(headerSize);
    std::vector<MenuItem> items;
    if (!ParseMenuItems(r, items, 0))
        return std::nullopt;
    return items;
}

std::optional<std::vector<AccelEntry>> ParseAccelerators(ResourceBytes data)
{
    CResourceReader r(data);
    std::vector<AccelEntry> entries;
    while (r.Ok()) {
        AccelEntry e;
        // The flags are a byte stored in a 16-bit field; the high byte carries nothing.
        e.flags = static_cast<std::uint8_t>(r.U16());
        e.key = r.U16();
        e.command = r.U16();
        r.U16();
        if (!r.Ok())
            break;
        entries.push_back(e);
        if (e.flags & AccelEntry::kEnd)
            return entries;
    }
    return std::nullopt;
}

std::optional<ToolBarLayout> ParseToolBarLayout(ResourceBytes data)
{
    CResourceReader r(data);
    ToolBarLayout layout;
    const std::uint16_t version = r.U16();
    layout.width = r.U16();
    layout.height = r.U16();
    const std::uint16_t count = r.U16();
    if (!r.Ok() || version != 1 || r.Remaining() < std::size_t { count } * 2)
        return std::nullopt;
    for (std::uint16_t i = 0; i < count; ++i)
        layout.items.push_back(r.U16());
    return layout;
}

std::optional<DibInfo> ParseDib(ResourceBytes data, bool heightIsDoubled)
{
    constexpr std::uint32_t kRgb = 0;
    constexpr std::uint32_t kBitFields = 3;
    CResourceReader r(data);
    DibInfo dib;
    dib.headerSize = r.U32();
    dib.width = static_cast<std::int32_t>(r.U32());
    dib.height = static_cast<std::int32_t>(r.U32());
    const std::uint16_t planes = r.U16();
    dib.bitCount = r.U16();
    dib.compression = r.U32();
    r.Skip(12); // image size and resolution, which nothing here needs
    const std::uint32_t coloursUsed = r.U32();
    if (!r.Ok() || dib.headerSize < 40 || planes != 1)
        return std::nullopt;
    // Sizes beyond what any resource holds are refused before they are multiplied.
    if (dib.width <= 0 || dib.width > 0x8000 || dib.height == 0 || dib.height < -0x8000 || dib.height > 0x10000)
        return std::nullopt;
    if (heightIsDoubled) {
        if (dib.height < 0 || dib.height % 2 != 0)
            return std::nullopt;
        dib.height /= 2;
    }
    switch (dib.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (dib.compression != kRgb)
            return std::nullopt;
        break;
    case 16:
    case 32:
        if (dib.compression != kRgb && dib.compression != kBitFields)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }

    CResourceReader body(data);
    body.Skip(dib.headerSize);
    if (dib.compression == kBitFields && dib.headerSize == 40)
        body.Skip(12);
    std::uint32_t paletteSize = coloursUsed;
    if (dib.bitCount <= 8 && paletteSize == 0)
        paletteSize = 1u << dib.bitCount;
    if (paletteSize > 256)
        return std::nullopt;
    for (std::uint32_t i = 0; i < paletteSize && body.Ok(); ++i)
        dib.palette.push_back(body.U32() & 0x00FFFFFF);
    dib.pixelOffset = body.Offset();

    const std::size_t rows = static_cast<std::size_t>(dib.height < 0 ? -std::int64_t { dib.height } : dib.height);
    dib.stride = (static_cast<std::size_t>(dib.width) * dib.bitCount + 31) / 32 * 4;
    dib.pixels = body.Bytes(dib.stride * rows);
    if (!body.Ok())
        return std::nullopt;
    return dib;
}

std::optional<std::vector<IconGroupEntry>> ParseIconGroup(ResourceBytes data)
{
    CResourceReader r(data);
    const std::uint16_t reserved = r.U16();
    const std::uint16_t type = r.U16();
    const std::uint16_t count = r.U16();
    if (!r.Ok() || reserved != 0 || type != 1)
        return std::nullopt;
    std::vector<IconGroupEntry> entries;
    for (std::uint16_t i = 0; i < count && r.Ok(); ++i) {
        IconGroupEntry e;
        const std::uint8_t width = r.U8();
        const std::uint8_t height = r.U8();
        e.width = width == 0 ? 256 : width;
        e.height = height == 0 ? 256 : height;
        e.colorCount = r.U8();
        r.U8();
        e.planes = r.U16();
        e.bitCount = r.U16();
        e.bytesInRes = r.U32();
        e.iconId = r.U16();
        entries.push_back(e);
    }
    if (!r.Ok())
        return std::nullopt;
    return entries;
}

std::optional<DialogTemplate> ParseDialogTemplate(ResourceBytes data)
{
    CResourceReader r(data);
    DialogTemplate d;
    const std::uint16_t version = r.U16();
    const std::uint16_t signature = r.U16();
    d.extended = version == 1 && signature == 0xFFFF;
    if (!d.extended)
        r = CResourceReader(data);
    ReadDialogHeader(r, d);
    const std::uint16_t count = r.U16();
    d.x = r.I16();
    d.y = r.I16();
    d.cx = r.I16();
    d.cy = r.I16();
    d.menu = ReadResRef(r);
    d.windowClass = ReadResRef(r);
    d.title = Utf8FromUtf16(r.Sz());
    if (d.style & kDialogHasFont) {
        d.hasFont = true;
        d.pointSize = r.U16();
        if (d.extended) {
            d.weight = r.U16();
            d.italic = r.U8() != 0;
            d.charset = r.U8();
        }
        d.typeface = Utf8FromUtf16(r.Sz());
    }
    for (std::uint16_t i = 0; i < count && r.Ok(); ++i)
        d.items.push_back(ReadDialogItem(r, d.extended));
    if (!r.Ok())
        return std::nullopt;
    return d;
}
