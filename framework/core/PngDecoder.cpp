#include "framework/core/PngDecoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Inflate: stored, fixed and dynamic Huffman blocks.

class BitReader {
public:
    explicit BitReader(const std::vector<std::uint8_t>& data)
        : m_data(data)
    {
    }

    bool Ok() const { return m_ok; }
    // The reader runs dry by marking itself failed and handing out zeros, so
    // that the decoder's loops end without checking every call.
    unsigned Bits(int count)
    {
        unsigned value = 0;
        for (int i = 0; i < count; ++i)
            value |= Bit() << i;
        return value;
    }
    unsigned Bit()
    {
        if (m_at >= m_data.size()) {
            m_ok = false;
            return 0;
        }
        const unsigned bit = (m_data[m_at] >> m_bit) & 1u;
        if (++m_bit == 8) {
            m_bit = 0;
            ++m_at;
        }
        return bit;
    }
    void ToByte()
    {
        if (m_bit != 0) {
            m_bit = 0;
            ++m_at;
        }
    }
    std::optional<std::uint8_t> Byte()
    {
        if (m_at >= m_data.size()) {
            m_ok = false;
            return std::nullopt;
        }
        return m_data[m_at++];
    }
    std::size_t Offset() const { return m_at; }

private:
    const std::vector<std::uint8_t>& m_data;
    std::size_t m_at { 0 };
    int m_bit { 0 };
    bool m_ok { true };
};

constexpr int kMaxBits = 15;

// Canonical Huffman code: how many codes of each length, then the symbols in code order.
struct Huffman {
    std::array<std::uint16_t, kMaxBits + 1> count {};
    std::vector<std::uint16_t> symbol;
};

// False for an over-subscribed set of lengths. An incomplete set is allowed
// (one distance code is legal); a code that was never assigned fails in Decode.
bool Build(Huffman& h, const std::uint8_t* lengths, int n)
{
    h.count.fill(0);
    h.symbol.assign(static_cast<std::size_t>(n), 0);
    for (int s = 0; s < n; ++s)
        ++h.count[lengths[s]];
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        left = left * 2 - h.count[len];
        if (left < 0)
            return false;
    }
    std::array<std::uint16_t, kMaxBits + 2> offsets {};
    for (int len = 1; len <= kMaxBits; ++len)
        offsets[len + 1] = static_cast<std::uint16_t>(offsets[len] + h.count[len]);
    for (int s = 0; s < n; ++s) {
        if (lengths[s] != 0)
            h.symbol[offsets[lengths[s]]++] = static_cast<std::uint16_t>(s);
    }
    return true;
}

// The next symbol, or -1 for a code outside the set.
int Decode(BitReader& in, const Huffman& h)
{
    int code = 0;
    int first = 0;
    int index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        code |= static_cast<int>(in.Bit());
        const int count = h.count[len];
        if (code - first < count)
            return h.symbol[static_cast<std::size_t>(index + code - first)];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
        if (!in.Ok())
            return -1;
    }
    return -1;
}

constexpr std::array<std::uint16_t, 29> kLengthBase { 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43,
    51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258 };
constexpr std::array<std::uint8_t, 29> kLengthExtra { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4,
    4, 4, 5, 5, 5, 5, 0 };
constexpr std::array<std::uint16_t, 30> kDistanceBase { 1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257,
    385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577 };
constexpr std::array<std::uint8_t, 30> kDistanceExtra { 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9,
    9, 10, 10, 11, 11, 12, 12, 13, 13 };

// Output past `limit` is refused: the caller knows how much a valid stream
// holds, and a small stream can claim gigabytes.
bool Codes(
    BitReader& in, const Huffman& lengths, const Huffman& distances, std::vector<std::uint8_t>& out, std::size_t limit)
{
    for (;;) {
        const int symbol = Decode(in, lengths);
        if (symbol < 0 || !in.Ok())
            return false;
        if (symbol < 256) {
            if (out.size() >= limit)
                return false;
            out.push_back(static_cast<std::uint8_t>(symbol));
            continue;
        }
        if (symbol == 256)
            return true;
        const std::size_t l = static_cast<std::size_t>(symbol - 257);
        if (l >= kLengthBase.size())
            return false;
        const std::size_t length = kLengthBase[l] + in.Bits(kLengthExtra[l]);
        const int d = Decode(in, distances);
        if (d < 0 || d >= static_cast<int>(kDistanceBase.size()))
            return false;
        const std::size_t distance
            = kDistanceBase[static_cast<std::size_t>(d)] + in.Bits(kDistanceExtra[static_cast<std::size_t>(d)]);
        if (!in.Ok() || distance > out.size() || length > limit - out.size())
            return false;
        for (std::size_t i = 0; i < length; ++i)
            out.push_back(out[out.size() - distance]);
    }
}

bool FixedBlock(BitReader& in, std::vector<std::uint8_t>& out, std::size_t limit)
{
    std::array<std::uint8_t, 288> lengths {};
    for (int s = 0; s < 288; ++s)
        lengths[static_cast<std::size_t>(s)] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    Huffman literal;
    Build(literal, lengths.data(), 288);
    lengths.fill(5);
    Huffman distance;
    Build(distance, lengths.data(), 30);
    return Codes(in, literal, distance, out, limit);
}

bool DynamicBlock(BitReader& in, std::vector<std::uint8_t>& out, std::size_t limit)
{
    static constexpr std::array<std::uint8_t, 19> kOrder { 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1,
        15 };
    const int literals = static_cast<int>(in.Bits(5)) + 257;
    const int distances = static_cast<int>(in.Bits(5)) + 1;
    const int codeLengths = static_cast<int>(in.Bits(4)) + 4;
    if (!in.Ok() || literals > 286 || distances > 30)
        return false;
    std::array<std::uint8_t, 320> lengths {};
    for (int i = 0; i < codeLengths; ++i)
        lengths[kOrder[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(in.Bits(3));
    Huffman lengthCode;
    if (!in.Ok() || !Build(lengthCode, lengths.data(), 19))
        return false;

    const int total = literals + distances;
    for (int at = 0; at < total;) {
        const int symbol = Decode(in, lengthCode);
        if (symbol < 0)
            return false;
        if (symbol < 16) {
            lengths[static_cast<std::size_t>(at++)] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t repeated = 0;
        int times = 0;
        if (symbol == 16) {
            if (at == 0)
                return false;
            repeated = lengths[static_cast<std::size_t>(at - 1)];
            times = 3 + static_cast<int>(in.Bits(2));
        } else if (symbol == 17) {
            times = 3 + static_cast<int>(in.Bits(3));
        } else {
            times = 11 + static_cast<int>(in.Bits(7));
        }
        if (!in.Ok() || at + times > total)
            return false;
        while (times-- > 0)
            lengths[static_cast<std::size_t>(at++)] = repeated;
    }
    // Without a code for the end of the block the block could never end.
    if (lengths[256] == 0)
        return false;
    Huffman literal;
    Huffman distance;
    if (!Build(literal, lengths.data(), literals) || !Build(distance, lengths.data() + literals, distances))
        return false;
    return Codes(in, literal, distance, out, limit);
}

bool StoredBlock(BitReader& in, std::vector<std::uint8_t>& out, std::size_t limit)
{
    in.ToByte();
    std::array<unsigned, 4> header {};
    for (auto& b : header) {
        const auto byte = in.Byte();
        if (!byte)
            return false;
        b = *byte;
    }
    const unsigned length = header[0] | (header[1] << 8);
    const unsigned complement = header[2] | (header[3] << 8);
    if ((length ^ 0xFFFFu) != complement || length > limit - out.size())
        return false;
    for (unsigned i = 0; i < length; ++i) {
        const auto byte = in.Byte();
        if (!byte)
            return false;
        out.push_back(*byte);
    }
    return true;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data)
{
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// A zlib stream holding exactly `expected` bytes once inflated.
std::optional<std::vector<std::uint8_t>> Unzip(const std::vector<std::uint8_t>& stream, std::size_t expected)
{
    if (stream.size() < 6)
        return std::nullopt;
    const unsigned cmf = stream[0];
    const unsigned flags = stream[1];
    // Deflate with a window of at most 32 KiB, a valid check, no preset dictionary.
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (cmf * 256 + flags) % 31 != 0 || (flags & 0x20) != 0)
        return std::nullopt;
    const std::vector<std::uint8_t> body(stream.begin() + 2, stream.end());
    BitReader in(body);
    std::vector<std::uint8_t> out;
    out.reserve(expected);
    for (bool last = false; !last;) {
        last = in.Bit() != 0;
        const unsigned type = in.Bits(2);
        if (!in.Ok())
            return std::nullopt;
        bool ok = false;
        switch (type) {
        case 0:
            ok = StoredBlock(in, out, expected);
            break;
        case 1:
            ok = FixedBlock(in, out, expected);
            break;
        case 2:
            ok = DynamicBlock(in, out, expected);
            break;
        default:
            break;
        }
        if (!ok)
            return std::nullopt;
    }
    in.ToByte();
    std::uint32_t check = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = in.Byte();
        if (!byte)
            return std::nullopt;
        check = (check << 8) | *byte;
    }
    if (out.size() != expected || check != Adler32(out))
        return std::nullopt;
    return out;
}

// ---------------------------------------------------------------------------
// Chunks and filters.

std::uint32_t BigEndian32(ResourceBytes data, std::size_t at)
{
    return (std::uint32_t { data[at] } << 24) | (std::uint32_t { data[at + 1] } << 16)
        | (std::uint32_t { data[at + 2] } << 8) | data[at + 3];
}

} // namespace

std::uint32_t PngChunkCrc(ResourceBytes data)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t byte : data)
        c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

namespace {

int Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Undoes each row's filter in place; false for an unknown filter type.
bool Unfilter(std::vector<std::uint8_t>& raw, std::size_t stride, std::size_t rows, std::size_t bpp)
{
    for (std::size_t y = 0; y < rows; ++y) {
        std::uint8_t* row = raw.data() + y * (stride + 1);
        const std::uint8_t* above = y > 0 ? row - (stride + 1) + 1 : nullptr;
        const std::uint8_t filter = row[0];
        ++row;
        for (std::size_t x = 0; x < stride; ++x) {
            const int a = x >= bpp ? row[x - bpp] : 0;
            const int b = above ? above[x] : 0;
            const int c = above && x >= bpp ? above[x - bpp] : 0;
            int add = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                add = a;
                break;
            case 2:
                add = b;
                break;
            case 3:
                add = (a + b) / 2;
                break;
            case 4:
                add = Paeth(a, b, c);
                break;
            default:
                return false;
            }
            row[x] = static_cast<std::uint8_t>(row[x] + add);
        }
    }
    return true;
}

} // namespace

ResourcePixels DecodePng(ResourceBytes data, int maxSide)
{
    if (!IsPngData(data))
        return {};
    std::size_t at = 8;
    bool haveHeader = false;
    bool ended = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t channels = 0;
    std::vector<std::uint8_t> stream;
    while (!ended) {
        if (data.size() - at < 12)
            return {};
        const std::uint32_t length = BigEndian32(data, at);
        if (length > data.size() - at - 12)
            return {};
        const ResourceBytes typed = data.subspan(at + 4, 4 + length);
        const ResourceBytes body = typed.subspan(4);
        if (PngChunkCrc(typed) != BigEndian32(data, at + 8 + length))
            return {};
        const std::uint32_t type = BigEndian32(data, at + 4);
        at += 12 + length;
        constexpr std::uint32_t kHeader = 0x49484452, kData = 0x49444154, kEnd = 0x49454E44;
        if (!haveHeader && type != kHeader)
            return {};
        if (type == kHeader) {
            if (haveHeader || length != 13)
                return {};
            haveHeader = true;
            width = BigEndian32(body, 0);
            height = BigEndian32(body, 4);
            const unsigned depth = body[8], colour = body[9];
            const unsigned compression = body[10], filtering = body[11], interlace = body[12];
            channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
            if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(maxSide)
                || height > static_cast<std::uint32_t>(maxSide))
                return {};
            if (depth != 8 || channels == 0 || compression != 0 || filtering != 0 || interlace != 0)
                return {};
        } else if (type == kData) {
            stream.insert(stream.end(), body.begin(), body.end());
        } else if (type == kEnd) {
            ended = true;
        } else if ((type >> 24 & 0x20) == 0) {
            // An unknown chunk marked critical: the image cannot be read without it.
            return {};
        }
    }

    const std::size_t stride = width * channels;
    auto raw = Unzip(stream, (stride + 1) * height);
    if (!raw || !Unfilter(*raw, stride, height, channels))
        return {};
    const bool alpha = channels == 2 || channels == 4;
    ResourcePixels image(static_cast<int>(width), static_cast<int>(height), alpha);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* p = raw->data() + y * (stride + 1) + 1;
        for (std::size_t x = 0; x < width; ++x, p += channels) {
            const bool grey = channels < 3;
            const std::uint32_t r = p[0];
            const std::uint32_t g = grey ? p[0] : p[1];
            const std::uint32_t b = grey ? p[0] : p[2];
            const std::uint32_t a = alpha ? p[channels - 1] : 0xFF;
            image.setPixel(static_cast<int>(x), static_cast<int>(y), (a << 24) | (r << 16) | (g << 8) | b);
        }
    }
    return image;
}
