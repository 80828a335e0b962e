#pragma once
// The one UTF-8 decoder: text read from files and text typed at a window
// become the same UTF-16. Invalid input never fails: a bad byte sequence
// becomes one U+FFFD per maximal ill-formed subpart, so "\xC0\xAF" (an
// overlong slash) gives two. Header-only so that the file readers' loop stays
// inlined.

#include <cstddef>
#include <string>
#include <string_view>

namespace sorv::platform {

// Writes the UTF-16 units of bytes to out, which must have room for
// bytes.size() units (the output never outgrows the input); returns the
// position after the last unit written.
inline char16_t* DecodeUtf8(std::string_view bytes, char16_t* out)
{
    constexpr char16_t Replacement = 0xFFFD;
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n)
    {
        const unsigned char b0 = static_cast<unsigned char>(bytes[i]);
        if (b0 < 0x80)
        {
            *out++ = b0;
            ++i;
            continue;
        }
        // Length and the valid range of the second byte (excludes overlongs,
        // surrogates and code points beyond U+10FFFF).
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF)
        {
            length = 2;
        }
        else if (b0 == 0xE0)
        {
            length = 3;
            low = 0xA0;
        }
        else if (b0 >= 0xE1 && b0 <= 0xEC)
        {
            length = 3;
        }
        else if (b0 == 0xED)
        {
            length = 3;
            high = 0x9F;
        }
        else if (b0 >= 0xEE && b0 <= 0xEF)
        {
            length = 3;
        }
        else if (b0 == 0xF0)
        {
            length = 4;
            low = 0x90;
        }
        else if (b0 >= 0xF1 && b0 <= 0xF3)
        {
            length = 4;
        }
        else if (b0 == 0xF4)
        {
            length = 4;
            high = 0x8F;
        }
        if (length == 0)
        {
            *out++ = Replacement;
            ++i;
            continue;
        }
        char32_t c = b0 & (0xFF >> (length + 1));
        int taken = 1;
        bool valid = true;
        for (; taken < length; ++taken)
        {
            if (i + taken >= n)
            {
                valid = false;
                break;
            }
            const unsigned char b = static_cast<unsigned char>(bytes[i + taken]);
            const unsigned char lo = taken == 1 ? low : 0x80;
            const unsigned char hi = taken == 1 ? high : 0xBF;
            if (b < lo || b > hi)
            {
                valid = false;
                break;
            }
            c = (c << 6) | (b & 0x3F);
        }
        if (!valid)
        {
            *out++ = Replacement;
        }
        else if (c < 0x10000)
        {
            *out++ = static_cast<char16_t>(c);
        }
        else
        {
            // Four bytes in, two units out.
            c -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
        i += taken;
    }
    return out;
}

inline std::u16string Utf16FromUtf8(std::string_view bytes)
{
    std::u16string units(bytes.size(), u'\0');
    units.resize(static_cast<std::size_t>(DecodeUtf8(bytes, units.data()) - units.data()));
    return units;
}

} // namespace sorv::platform
