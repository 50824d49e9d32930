#include "framework/ResourceReader.h"

bool CResourceReader::Take(std::size_t n)
{
    if (m_failed || n > m_data.size() - m_offset) {
        m_failed = true;
        return false;
    }
    return true;
}

std::uint8_t CResourceReader::U8()
{
    if (!Take(1))
        return 0;
    return m_data[m_offset++];
}

std::uint16_t CResourceReader::U16()
{
    if (!Take(2))
        return 0;
    const auto value = static_cast<std::uint16_t>(m_data[m_offset] | (m_data[m_offset + 1] << 8));
    m_offset += 2;
    return value;
}

std::uint32_t CResourceReader::U32()
{
    const std::uint32_t low = U16();
    const std::uint32_t high = U16();
    return m_failed ? 0 : low | (high << 16);
}

std::span<const std::uint8_t> CResourceReader::Bytes(std::size_t n)
{
    if (!Take(n))
        return {};
    const auto bytes = m_data.subspan(m_offset, n);
    m_offset += n;
    return bytes;
}

void CResourceReader::AlignTo4()
{
    const std::size_t padding = (4 - m_offset % 4) % 4;
    if (padding > Remaining())
        m_offset = m_data.size();
    else
        m_offset += padding;
}

std::u16string CResourceReader::Sz()
{
    std::u16string text;
    while (!m_failed) {
        const char16_t unit = U16();
        if (m_failed || unit == 0)
            break;
        text.push_back(unit);
    }
    if (m_failed)
        text.clear();
    return text;
}

namespace {

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}
