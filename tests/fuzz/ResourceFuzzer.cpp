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
#include "framework/qt/ResourceImages.h"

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
    (void)DecodeBitmap(bytes);
    (void)DecodeIconImage(bytes);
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
        (void)LoadBitmap(*file, id);
        (void)LoadIconGroup(*file, id);
        for (int iconSize : { 16, 32, 48 })
            (void)LoadIcon(*file, id, iconSize);
        for (std::uint16_t type : { RT_BITMAP, RT_ICON, RT_MENU, RT_DIALOG, RT_STRING, RT_ACCELERATOR,
                 RT_GROUP_ICON, RT_VERSION, RT_MANIFEST, RT_TOOLBAR })
            (void)file->Find(type, id);
    }
    return 0;
}
