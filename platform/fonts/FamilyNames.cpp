/*
 * Folds and compares family names byte by byte and converts UTF-16 big-endian names to UTF-8.
 * FoldFamilyName and SameFamilyName share FoldUnit, so a folded key and a direct comparison agree.
 */
#include "platform/fonts/FamilyNames.hpp"

namespace sorv::platform::fonts {

namespace {

// Bytes of multi-byte UTF-8 characters are 0x80 or above and pass through unchanged, which keeps
// the length equal.
char FoldUnit(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// Picks the shortest form for the code point: 0x30E1 takes three bytes, E3 83 A1.
void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80)
    {
        out.push_back(char(cp));
    }
    else if (cp < 0x800)
    {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::string FoldFamilyName(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
    {
        c = FoldUnit(c);
    }
    return folded;
}

bool SameFamilyName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (FoldUnit(a[i]) != FoldUnit(b[i]))
        {
            return false;
        }
    }
    return true;
}

std::string Utf8FromUtf16BE(const std::uint8_t* bytes, std::size_t length)
{
    std::string out;
    // An odd last byte is ignored.
    const std::size_t units = length / 2;
    for (std::size_t i = 0; i < units; ++i)
    {
        std::uint32_t cp = (std::uint32_t(bytes[2 * i]) << 8) | bytes[2 * i + 1];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units)
        {
            const std::uint32_t low = (std::uint32_t(bytes[2 * i + 2]) << 8) | bytes[2 * i + 3];
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                // D842 DFB7 gives 0x10000 + 0x10800 + 0x3B7 = 0x20BB7. The low half is skipped
                // only when the pair is valid; otherwise the next unit is decoded on its own.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF)
        {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

} // namespace sorv::platform::fonts
