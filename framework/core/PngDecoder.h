#pragma once

// A PNG reader for the icon images resources carry, with its own inflate: the
// core links no compression library, and the streams are small.

#include "framework/ResourcePixels.h"

// Null for anything malformed (bad signature, chunk checksum, zlib stream or
// Adler checksum, filter), for the forms it does not read (palette, 1, 2, 4 or
// 16 bits a sample, interlacing) and for images wider or taller than `maxSide`.
ResourcePixels DecodePng(ResourceBytes data, int maxSide);

// The checksum of a chunk's type and data, as its last four bytes hold it.
std::uint32_t PngChunkCrc(ResourceBytes typeAndData);
