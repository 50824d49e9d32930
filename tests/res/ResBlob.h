#pragma once

// Builds little-endian resource data by hand, for blobs the resource compiler
// would never write.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct ResBlob {
    std::vector<std::uint8_t> bytes;

    ResBlob& U8(unsigned v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    ResBlob& U16(unsigned v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    ResBlob& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    ResBlob& Ord(unsigned v) { return U16(0xFFFF).U16(v); }
    // ASCII text as zero-terminated UTF-16.
    ResBlob& Sz(std::string_view text)
    {
        for (char c : text)
            U16(static_cast<unsigned char>(c));
        return U16(0);
    }
    ResBlob& Align4()
    {
        while (bytes.size() % 4)
            U8(0);
        return *this;
    }
    ResBlob& Append(std::span<const std::uint8_t> more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    std::span<const std::uint8_t> Span() const { return bytes; }
};

// One entry of a .res file with an ordinal type and name.
inline ResBlob& AppendResEntry(
    ResBlob& file, unsigned type, unsigned id, unsigned language, std::span<const std::uint8_t> data)
{
    file.U32(static_cast<std::uint32_t>(data.size())).U32(32);
    file.Ord(type).Ord(id).U32(0).U16(0x1030).U16(language).U32(0).U32(0);
    return file.Append(data).Align4();
}

// The empty entry every .res file starts with.
inline ResBlob ResFileHeader()
{
    ResBlob file;
    return AppendResEntry(file, 0, 0, 0, {});
}
