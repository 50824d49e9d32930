#include "framework/ResourceFile.h"

#include "framework/ResourceReader.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kLanguageNeutral = 0;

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
        if (PrimaryLanguage(e.language) == kLanguageNeutral && !neutral)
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
    const auto block = Find(ResType::kString, static_cast<std::uint16_t>(id / 16 + 1));
    if (!block)
        return std::nullopt;
    return ParseStringBlock(*block, id % 16);
}

std::optional<std::vector<MenuItem>> CResourceFile::LoadMenu(std::uint16_t id) const
{
    const auto data = Find(ResType::kMenu, id);
    return data ? ParseMenu(*data) : std::nullopt;
}

std::optional<std::vector<AccelEntry>> CResourceFile::LoadAccelerators(std::uint16_t id) const
{
    const auto data = Find(ResType::kAccelerator, id);
    return data ? ParseAccelerators(*data) : std::nullopt;
}

std::optional<ToolBarLayout> CResourceFile::LoadToolBar(std::uint16_t id) const
{
    const auto data = Find(ResType::kToolbar, id);
    return data ? ParseToolBarLayout(*data) : std::nullopt;
}

std::optional<DialogTemplate> CResourceFile::LoadDialog(std::uint16_t id) const
{
    const auto data = Find(ResType::kDialog, id);
    return data ? ParseDialogTemplate(*data) : std::nullopt;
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

std::optional<std::string> AfxLoadString(UINT id)
{
    const CResourceFile* res = AfxGetResourceFile();
    return res != nullptr ? res->LoadString(id) : std::nullopt;
}

std::string AfxLoadPrompt(UINT id)
{
    const std::string text = AfxLoadString(id).value_or(std::string {});
    return text.substr(0, text.find('\n'));
}

std::string AfxLoadTooltip(UINT id)
{
    const std::string text = AfxLoadString(id).value_or(std::string {});
    const auto feed = text.find('\n');
    return feed == std::string::npos ? std::string {} : text.substr(feed + 1);
}
