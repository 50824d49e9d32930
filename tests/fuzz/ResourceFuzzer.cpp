// The resource loader on mutated compiled resource files: whatever the bytes,
// parsing and every typed load either succeed or fail cleanly, and nothing reads
// past the data (the sanitizers watch the buffer, which is exactly the input).
//
// The input is a whole .res file. Every entry it holds is loaded the way its
// type says, and also as every other type, so that each format's parser sees
// the other formats' bytes too.

#include "framework/AfxRes.h"
#include "framework/ResourceFile.h"
#include "framework/ResourceFormats.h"
#include "ImageLoads.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void ParseAsEverything(ResourceBytes bytes)
{
    for (unsigned index = 0; index < 16; ++index)
        (void)ParseStringBlock(bytes, index);
    (void)ParseMenu(bytes);
    (void)ParseAccelerators(bytes);
    (void)ParseToolBarLayout(bytes);
    (void)ParseDib(bytes, false);
    (void)ParseDib(bytes, true);
    (void)ParseIconGroup(bytes);
    (void)ParseDialogTemplate(bytes);
    DecodeImages(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ResourceBytes bytes { data, size };
    const auto file = CResourceFile::Parse(bytes);
    if (!file)
        return 0;

    std::vector<std::uint16_t> ids;
    for (const ResourceEntry& entry : file->Entries()) {
        ParseAsEverything(entry.data);
        if (entry.name.isOrdinal)
            ids.push_back(entry.name.ordinal);
    }
    for (std::uint16_t id : ids) {
        // String ids are block ids times 16 plus the index within the block.
        for (unsigned index = 0; index < 16; ++index)
            (void)file->LoadString((id - 1u) * 16u + index);
        (void)file->LoadMenu(id);
        (void)file->LoadAccelerators(id);
        (void)file->LoadToolBar(id);
        (void)file->LoadDialog(id);
        LoadImages(*file, id);
        for (std::uint16_t type : { ResType::kBitmap, ResType::kIcon, ResType::kMenu, ResType::kDialog, ResType::kString, ResType::kAccelerator,
                 ResType::kGroupIcon, ResType::kVersion, ResType::kManifest, ResType::kToolbar })
            (void)file->Find(type, id);
    }
    return 0;
}
