#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// A little-endian cursor over resource bytes that never reads past its span.
// The first read that does not fit marks the reader failed; from then on every
// read returns zero or empty and the position stays put, so a parser may read a
// whole structure and check Ok() once, and every loop ends because a failed
// reader stops advancing.
class CResourceReader {
public:
    explicit CResourceReader(std::span<const std::uint8_t> data)
        : m_data(data)
    {
    }

    bool Ok() const { return !m_failed; }
    bool AtEnd() const { return m_offset >= m_data.size(); }
    std::size_t Offset() const { return m_offset; }
    std::size_t Remaining() const { return m_data.size() - m_offset; }
    void Fail() { m_failed = true; }

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }

    // Takes the next n bytes; an empty span (and failure) when fewer remain.
    std::span<const std::uint8_t> Bytes(std::size_t n);
    void Skip(std::size_t n) { Bytes(n); }

    // Moves to the next multiple of four from the start of the data. Landing
    // exactly on the end is fine: the last item of a structure need not be padded.
    void AlignTo4();

    // A UTF-16 text ended by a zero unit, which is consumed but not returned.
    std::u16string Sz();

private:
    bool Take(std::size_t n);

    std::span<const std::uint8_t> m_data;
    std::size_t m_offset { 0 };
    bool m_failed { false };
};

// UTF-16 as stored in resources, to UTF-8. A lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);
