#pragma once

// Decoders for the binary resource formats the framework reads: string-table
// blocks, menu templates, accelerator tables, toolbar layouts, bitmap headers,
// icon groups and dialog templates. Each takes the raw bytes of one resource,
// checks every size against them, and gives nothing back when they are
// malformed. Texts come out as UTF-8.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

using ResourceBytes = std::span<const std::uint8_t>;

// The resource types by the numbers the files carry. The system's RT_* names
// are pointers on Windows, so the parser keeps numbers of its own.
namespace ResType {
constexpr std::uint16_t kBitmap = 2;
constexpr std::uint16_t kIcon = 3;
constexpr std::uint16_t kMenu = 4;
constexpr std::uint16_t kDialog = 5;
constexpr std::uint16_t kString = 6;
constexpr std::uint16_t kAccelerator = 9;
constexpr std::uint16_t kGroupIcon = 14;
constexpr std::uint16_t kVersion = 16;
constexpr std::uint16_t kManifest = 24;
constexpr std::uint16_t kToolbar = 241;
} // namespace ResType

// A resource type, resource name, dialog class or control title: either a
// 16-bit ordinal or a text.
struct ResRef {
    bool isOrdinal { true };
    std::uint16_t ordinal { 0 };
    std::string text;

    bool IsOrdinal(std::uint16_t value) const { return isOrdinal && ordinal == value; }
};

class CResourceReader;

// Reads a reference as resources store it: 0xFFFF and an ordinal, a lone zero
// unit for ordinal 0 ("none"), or a zero-terminated UTF-16 text.
ResRef ReadResRef(CResourceReader& r);

// Text `index` (0 to 15) of a string-table block; nothing when it is absent
// (stored with length 0) or the block is cut short.
std::optional<std::string> ParseStringBlock(ResourceBytes block, unsigned index);

struct MenuItem {
    static constexpr std::uint16_t kGrayed = 0x0001;
    static constexpr std::uint16_t kDisabled = 0x0002;
    static constexpr std::uint16_t kChecked = 0x0008;
    static constexpr std::uint16_t kPopup = 0x0010;
    static constexpr std::uint16_t kEnd = 0x0080;

    std::string text; // label, then a tab and the shortcut label if any
    std::uint16_t id { 0 }; // command id; 0 for pop-ups and separators
    std::uint16_t flags { 0 }; // as stored, without kEnd
    bool separator { false };
    std::vector<MenuItem> items; // a pop-up's items

    bool IsPopup() const { return (flags & kPopup) != 0; }
};

// The top-level items of a standard menu template.
std::optional<std::vector<MenuItem>> ParseMenu(ResourceBytes data);

struct AccelEntry {
    static constexpr std::uint8_t kVirtKey = 0x01;
    static constexpr std::uint8_t kNoInvert = 0x02;
    static constexpr std::uint8_t kShift = 0x04;
    static constexpr std::uint8_t kControl = 0x08;
    static constexpr std::uint8_t kAlt = 0x10;
    static constexpr std::uint8_t kEnd = 0x80;

    std::uint8_t flags { 0 }; // as stored, the end bit included
    std::uint16_t key { 0 }; // virtual-key code, or a character without kVirtKey
    std::uint16_t command { 0 };
};

// Entries up to and including the one that carries the end bit.
std::optional<std::vector<AccelEntry>> ParseAccelerators(ResourceBytes data);

struct ToolBarLayout {
    std::uint16_t width { 0 }; // of one button image, pixels
    std::uint16_t height { 0 };
    std::vector<std::uint16_t> items; // command ids; 0 is a separator
};

// Layout version 1: version, width, height, count, then count command ids.
std::optional<ToolBarLayout> ParseToolBarLayout(ResourceBytes data);

// The header of a device-independent bitmap as a bitmap resource stores it (no
// file header). Only uncompressed and bit-field bitmaps are accepted.
struct DibInfo {
    std::uint32_t headerSize { 0 };
    std::int32_t width { 0 };
    std::int32_t height { 0 }; // negative for a top-down bitmap
    std::uint16_t bitCount { 0 };
    std::uint32_t compression { 0 };
    std::vector<std::uint32_t> palette; // 0x00RRGGBB
    std::size_t pixelOffset { 0 }; // from the start of the resource
    ResourceBytes pixels; // exactly the rows the header describes
    std::size_t stride { 0 }; // bytes per row, a multiple of four
};

// `heightIsDoubled` reads an icon image, whose header counts the mask rows too.
std::optional<DibInfo> ParseDib(ResourceBytes data, bool heightIsDoubled = false);

struct IconGroupEntry {
    int width { 0 }; // 256 is stored as 0
    int height { 0 };
    std::uint8_t colorCount { 0 };
    std::uint16_t planes { 0 };
    std::uint16_t bitCount { 0 };
    std::uint32_t bytesInRes { 0 };
    std::uint16_t iconId { 0 }; // the icon image resource that holds the pixels
};

std::optional<std::vector<IconGroupEntry>> ParseIconGroup(ResourceBytes data);

// Class ordinals of the predefined control classes. A template may give such a
// class by name instead ("Static"); the parser turns the name into the ordinal.
constexpr std::uint16_t kButtonClass = 0x0080;
constexpr std::uint16_t kEditClass = 0x0081;
constexpr std::uint16_t kStaticClass = 0x0082;
constexpr std::uint16_t kListBoxClass = 0x0083;
constexpr std::uint16_t kScrollBarClass = 0x0084;
constexpr std::uint16_t kComboBoxClass = 0x0085;

struct DialogItem {
    std::uint32_t helpId { 0 };
    std::uint32_t exStyle { 0 };
    std::uint32_t style { 0 };
    std::int16_t x { 0 }, y { 0 }, cx { 0 }, cy { 0 };
    std::int32_t id { 0 };
    ResRef windowClass;
    ResRef title; // an ordinal names a resource, e.g. an icon
    std::vector<std::uint8_t> creationData;
};

struct DialogTemplate {
    bool extended { false };
    std::uint32_t helpId { 0 };
    std::uint32_t exStyle { 0 };
    std::uint32_t style { 0 };
    std::int16_t x { 0 }, y { 0 }, cx { 0 }, cy { 0 };
    ResRef menu; // ordinal 0: none
    ResRef windowClass; // ordinal 0: the standard dialog class
    std::string title;
    bool hasFont { false }; // DS_SETFONT
    std::uint16_t pointSize { 0 };
    std::uint16_t weight { 0 };
    bool italic { false };
    std::uint8_t charset { 0 };
    std::string typeface;
    std::vector<DialogItem> items;
};

// A standard or an extended dialog template.
std::optional<DialogTemplate> ParseDialogTemplate(ResourceBytes data);
