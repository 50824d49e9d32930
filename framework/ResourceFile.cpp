#include "framework/ResourceFile.h"

#include "framework/AfxRes.h"
#include "framework/ResourceImages.h"
#include "framework/ResourceReader.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr std::uint16_t PrimaryLanguage(std::uint16_t language) { return language & 0x03FF; }

// Entry headers are fixed fields around the type and the name: two sizes
// before them, five fields (16 bytes) after.
std::optional<ResourceEntry> ReadEntryHeader(ResourceBytes header)
{
    CResourceReader r(header);
    r.Skip(8);
    ResourceEntry entry;
    entry.type = ReadResRef(r);
    entry.name = ReadResRef(r);
    r.AlignTo4();
    r.U32();
    entry.memoryFlags = r.U16();
    entry.language = r.U16();
    r.U32();
    r.U32();
    if (!r.Ok())
        return std::nullopt;
    return entry;
}

} // namespace

std::optional<CResourceFile> CResourceFile::Parse(ResourceBytes bytes)
{
    CResourceFile file;
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        CResourceReader sizes(bytes.subspan(offset));
        const std::size_t dataSize = sizes.U32();
        const std::size_t headerSize = sizes.U32();
        if (!sizes.Ok() || headerSize < 8 || headerSize > sizes.Remaining() + 8
            || dataSize > bytes.size() - offset - headerSize)
            return std::nullopt;
        auto entry = ReadEntryHeader(bytes.subspan(offset, headerSize));
        if (!entry)
            return std::nullopt;
        entry->data = bytes.subspan(offset + headerSize, dataSize);
        // The leading empty entry only marks the file as 32-bit.
        if (!entry->type.IsOrdinal(0))
            file.m_entries.push_back(std::move(*entry));
        const std::size_t end = offset + headerSize + dataSize;
        offset = std::min(bytes.size(), (end + 3) / 4 * 4);
    }
    return file;
}

std::optional<ResourceBytes> CResourceFile::Find(std::uint16_t type, std::uint16_t id, std::uint16_t language) const
{
    const ResourceEntry* exact = nullptr;
    const ResourceEntry* samePrimary = nullptr;
    const ResourceEntry* neutral = nullptr;
    const ResourceEntry* any = nullptr;
    for (const auto& e : m_entries) {
        if (!e.type.IsOrdinal(type) || !e.name.IsOrdinal(id))
            continue;
        if (e.language == language && !exact)
            exact = &e;
        if (PrimaryLanguage(e.language) == PrimaryLanguage(language) && !samePrimary)
            samePrimary = &e;
        if (PrimaryLanguage(e.language) == LANG_NEUTRAL && !neutral)
            neutral = &e;
        if (!any)
            any = &e;
    }
    for (const ResourceEntry* e : { exact, samePrimary, neutral, any }) {
        if (e)
            return e->data;
    }
    return std::nullopt;
}

std::optional<std::string> CResourceFile::LoadString(unsigned id) const
{
    if (id > 0xFFFF)
        return std::nullopt;
    // Strings are stored sixteen to a block, block n + 1 holding ids 16n to 16n + 15.
    const auto block = Find(RT_STRING, static_cast<std::uint16_t>(id / 16 + 1));
    if (!block)
        return std::nullopt;
    return ParseStringBlock(*block, id % 16);
}

std::optional<std::vector<MenuItem>> CResourceFile::LoadMenu(std::uint16_t id) const
{
    const auto data = Find(RT_MENU, id);
    return data ? ParseMenu(*data) : std::nullopt;
}

std::optional<std::vector<AccelEntry>> CResourceFile::LoadAccelerators(std::uint16_t id) const
{
    const auto data = Find(RT_ACCELERATOR, id);
    return data ? ParseAccelerators(*data) : std::nullopt;
}

std::optional<ToolBarLayout> CResourceFile::LoadToolBar(std::uint16_t id) const
{
    const auto data = Find(RT_TOOLBAR, id);
    return data ? ParseToolBarLayout(*data) : std::nullopt;
}

std::optional<DialogTemplate> CResourceFile::LoadDialog(std::uint16_t id) const
{
    const auto data = Find(RT_DIALOG, id);
    return data ? ParseDialogTemplate(*data) : std::nullopt;
}

QImage CResourceFile::LoadBitmap(std::uint16_t id) const
{
    const auto data = Find(RT_BITMAP, id);
    return data ? DecodeBitmap(*data) : QImage();
}

std::vector<IconImage> CResourceFile::LoadIconGroup(std::uint16_t id) const
{
    const auto group = Find(RT_GROUP_ICON, id);
    const auto entries = group ? ParseIconGroup(*group) : std::nullopt;
    if (!entries)
        return { };
    std::vector<IconImage> images;
    for (const auto& entry : *entries) {
        const auto data = Find(RT_ICON, entry.iconId);
        if (!data)
            return { };
        IconImage image { entry, IsPng(*data), DecodeIconImage(*data) };
        if (image.image.isNull())
            return { };
        images.push_back(std::move(image));
    }
    return images;
}

QImage CResourceFile::LoadIcon(std::uint16_t id, int size) const
{
    const auto group = Find(RT_GROUP_ICON, id);
    const auto entries = group ? ParseIconGroup(*group) : std::nullopt;
    if (!entries || entries->empty())
        return { };
    // Ranks an entry: the right size first, then larger before smaller (scaling
    // down looks better than up), then closer sizes, then more colours.
    const auto rank = [size](const IconGroupEntry& e) {
        const bool exact = e.width == size;
        const bool larger = e.width > size;
        const int distance = larger ? e.width - size : size - e.width;
        return std::tuple(!exact, !larger, distance, -int { e.bitCount });
    };
    const auto best = std::min_element(entries->begin(), entries->end(),
        [&](const IconGroupEntry& a, const IconGroupEntry& b) { return rank(a) < rank(b); });
    const auto data = Find(RT_ICON, best->iconId);
    return data ? DecodeIconImage(*data) : QImage();
}

namespace {

// Constant-initialised, so registration from another file's static
// initialiser finds them ready whatever the order of initialisation.
constinit ResourceBytes g_resourceData;
constinit bool g_resourceParsed = false;

std::optional<CResourceFile>& ParsedResources()
{
    static std::optional<CResourceFile> file;
    return file;
}

} // namespace

void AfxSetResourceData(ResourceBytes bytes)
{
    g_resourceData = bytes;
    g_resourceParsed = false;
}

const CResourceFile* AfxGetResourceFile()
{
    auto& file = ParsedResources();
    if (!g_resourceParsed) {
        file = g_resourceData.empty() ? std::nullopt : CResourceFile::Parse(g_resourceData);
        g_resourceParsed = true;
    }
    return file ? &*file : nullptr;
}
