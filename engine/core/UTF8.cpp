// UTF-8 <-> UTF-16. Invalid input never fails: a bad byte sequence becomes
// one U+FFFD per maximal ill-formed subpart, an unpaired surrogate U+FFFD.
#include "engine/core/String.hpp"

namespace sorv {

namespace {

constexpr char16_t Replacement = 0xFFFD;

// Writes one code point; returns the position after it.
char* PutUTF8(char* out, char32_t c)
{
    if (c < 0x80)
    {
        *out++ = static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

std::string ToUTF8(StringView text)
{
    // At most three bytes per unit (a surrogate pair: four bytes for two).
    std::string out(text.size() * 3, '\0');
    char* dst = out.data();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char16_t unit = text[i];
        if (unit < 0x80)
        {
            *dst++ = static_cast<char>(unit);
        }
        else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                 text[i + 1] <= 0xDFFF)
        {
            dst = PutUTF8(dst, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        }
        else if (unit >= 0xD800 && unit <= 0xDFFF)
        {
            dst = PutUTF8(dst, Replacement);
        }
        else
        {
            dst = PutUTF8(dst, unit);
        }
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return out;
}

String FromUTF8(std::string_view bytes)
{
    const std::size_t n = bytes.size();
    String out(n, u'\0');
    char16_t* dst = out.data();
    std::size_t i = 0;
    while (i < n)
    {
        const unsigned char b0 = static_cast<unsigned char>(bytes[i]);
        if (b0 < 0x80)
        {
            *dst++ = b0;
            ++i;
            continue;
        }
        // Length and the valid range of the second byte (excludes overlongs,
        // surrogates and code points beyond U+10FFFF).
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) { length = 2; }
        else if (b0 == 0xE0) { length = 3; low = 0xA0; }
        else if (b0 >= 0xE1 && b0 <= 0xEC) { length = 3; }
        else if (b0 == 0xED) { length = 3; high = 0x9F; }
        else if (b0 >= 0xEE && b0 <= 0xEF) { length = 3; }
        else if (b0 == 0xF0) { length = 4; low = 0x90; }
        else if (b0 >= 0xF1 && b0 <= 0xF3) { length = 4; }
        else if (b0 == 0xF4) { length = 4; high = 0x8F; }
        if (length == 0)
        {
            *dst++ = Replacement;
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
            *dst++ = Replacement;
        }
        else if (c < 0x10000)
        {
            *dst++ = static_cast<char16_t>(c);
        }
        else
        {
            // Four bytes in, two units out: the output never outgrows the input.
            c -= 0x10000;
            *dst++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
        i += taken;
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return out;
}

} // namespace sorv
