// UTF-8 <-> UTF-16. Invalid input never fails: a bad byte sequence becomes
// one U+FFFD per maximal ill-formed subpart (the decoder typed text shares),
// an unpaired surrogate U+FFFD.
#include "engine/core/String.hpp"

#include "platform/system/Utf8Decoder.hpp"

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
    String out(bytes.size(), u'\0');
    out.resize(static_cast<std::size_t>(platform::DecodeUtf8(bytes, out.data()) - out.data()));
    return out;
}

} // namespace sorv
