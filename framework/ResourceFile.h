#pragma once

// The program's resources: a compiled resource file (.res) held in memory,
// searched by type, id and language, with typed loads for what the framework
// reads. The bytes are not copied: they must outlive the CResourceFile, which
// the embedded resources of the program do.

#include "framework/ResourceFormats.h"
// On Windows the system's headers turn LoadString and LoadMenu into macros;
// seeing them here too gives the members the same names at every use.
#include "framework/sdk/WinApi.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ResourceEntry {
    ResRef type;
    ResRef name;
    std::uint16_t language { 0 };
    std::uint16_t memoryFlags { 0 };
    ResourceBytes data;
};

class CResourceFile {
public:
    // Japanese: the language every resource of the program carries, but its manifest.
    static constexpr std::uint16_t kDefaultLanguage = 0x0411;

    // Nothing when any header or size in the data is malformed.
    static std::optional<CResourceFile> Parse(ResourceBytes bytes);

    const std::vector<ResourceEntry>& Entries() const { return m_entries; }

    // The resource of that type and id in `language`; failing that, one in the
    // same primary language, then a language-neutral one, then any.
    std::optional<ResourceBytes> Find(
        std::uint16_t type, std::uint16_t id, std::uint16_t language = kDefaultLanguage) const;

    std::optional<std::string> LoadString(unsigned id) const;
    std::optional<std::vector<MenuItem>> LoadMenu(std::uint16_t id) const;
    std::optional<std::vector<AccelEntry>> LoadAccelerators(std::uint16_t id) const;
    std::optional<ToolBarLayout> LoadToolBar(std::uint16_t id) const;
    std::optional<DialogTemplate> LoadDialog(std::uint16_t id) const;

private:
    std::vector<ResourceEntry> m_entries;
};

// The program's embedded resources register themselves here before main runs.
void AfxSetResourceData(ResourceBytes bytes);

// The registered resources, parsed on first use; null when none were
// registered or they do not parse.
const CResourceFile* AfxGetResourceFile();

// String `id` of the registered resources; nothing when there are none or the
// string is missing. Every string the framework shows is loaded here.
std::optional<std::string> AfxLoadString(UINT id);

// A command's string is its status-bar prompt, then after a line feed its
// tooltip; a frame's string starts with its title the same way. Both are empty
// when the string is missing, the tooltip also when there is no line feed.
std::string AfxLoadPrompt(UINT id);
std::string AfxLoadTooltip(UINT id);
