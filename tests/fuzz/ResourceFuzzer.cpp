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
#include "framework/ResourcePixels.h"
#include "framework/core/PngDecoder.h"
#include "ImageLoads.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A mutation inside a PNG breaks a chunk checksum, and the reader stops there;
// a copy with every checksum made right again takes the damage on into
// inflate and the row filters.
void DecodeWithChecksumsRepaired(ResourceBytes bytes)
{
    if (!IsPngData(bytes))
        return;
    std::vector<std::uint8_t> png(bytes.begin(), bytes.end());
    for (std::size_t at = 8; png.size() - at >= 12;) {
        const std::size_t length = (std::size_t { png[at] } << 24) | (std::size_t { png[at + 1] } << 16)
            | (std::size_t { png[at + 2] } << 8) | png[at + 3];
        if (length > png.size() - at - 12)
            break;
        const std::uint32_t crc = PngChunkCrc(ResourceBytes(png).subspan(at + 4, 4 + length));
        for (std::size_t k = 0; k < 4; ++k)
            png[at + 8 + length + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
        at += 12 + length;
    }
    (void)DecodeIconPixels(png);
}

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
    DecodeWithChecksumsRepaired(bytes);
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
        for (std::uint16_t type :
            { ResType::kBitmap, ResType::kIcon, ResType::kMenu, ResType::kDialog, ResType::kString,
                ResType::kAccelerator, ResType::kGroupIcon, ResType::kVersion, ResType::kManifest, ResType::kToolbar })
            (void)file->Find(type, id);
    }
    return 0;
}
