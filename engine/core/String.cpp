/*
 * Implements the searching, copying and converting parts of the UTF-16 text class. The const
 * methods leave the source untouched and build a new String, either by copying it and changing
 * units in place or by appending pieces to an empty result. Work is done per code unit, so
 * surrogate pairs get no special treatment. The operators all pass views to one helper.
 */
#include "engine/core/String.hpp"

#include <ostream>

namespace sorv {

namespace {

bool IsSpaceOrControl(char16_t unit) noexcept
{
    // U+00A0 and U+3000 fall outside both ranges, so trimming keeps them.
    return unit <= 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

String Concatenated(StringView a, StringView b)
{
    // Reserving the full length first lets both appends run without a second allocation.
    String result;
    result.reserve(a.size() + b.size());
    result.append(a);
    result.append(b);
    return result;
}

} // namespace

bool String::startsWith(StringView prefix) const noexcept
{
    return prefix.size() <= m_text.size() && StringView(m_text).substr(0, prefix.size()) == prefix;
}

bool String::endsWith(StringView suffix) const noexcept
{
    // The length test must come first: with a longer suffix the subtraction would wrap and substr
    // would throw out of a noexcept function.
    return suffix.size() <= m_text.size() && StringView(m_text).substr(m_text.size() - suffix.size()) == suffix;
}

String String::lowercased() const
{
    String result(*this);
    for (char16_t& unit : result.m_text)
    {
        if (unit >= u'A' && unit <= u'Z')
        {
            unit = static_cast<char16_t>(unit + (u'a' - u'A'));
        }
    }
    return result;
}

String String::uppercased() const
{
    String result(*this);
    for (char16_t& unit : result.m_text)
    {
        if (unit >= u'a' && unit <= u'z')
        {
            unit = static_cast<char16_t>(unit - (u'a' - u'A'));
        }
    }
    return result;
}

String String::trimmed() const
{
    size_type first = 0;
    size_type last = m_text.size();
    while (first < last && IsSpaceOrControl(m_text[first]))
    {
        ++first;
    }
    // Stopping at first makes a text of nothing but blanks end with length 0 instead of a wrapped
    // one.
    while (last > first && IsSpaceOrControl(m_text[last - 1]))
    {
        --last;
    }
    return substr(first, last - first);
}

Array<String> String::split(char16_t separator) const
{
    Array<String> parts;
    if (m_text.empty())
    {
        return parts;
    }
    size_type start = 0;
    for (;;)
    {
        const size_type found = m_text.find(separator, start);
        if (found == npos)
        {
            // After a trailing separator start equals the length, where substr still gives an
            // empty text: "a,b," splits into "a", "b" and "".
            parts.push_back(substr(start));
            return parts;
        }
        parts.push_back(substr(start, found - start));
        start = found + 1;
    }
}

String String::replaced(StringView from, StringView to) const
{
    // An empty pattern matches at every position without moving start, so the loop below would not
    // end.
    if (from.empty())
    {
        return *this;
    }
    String result;
    // The result is at least as long as the source only when the replacement is no shorter than
    // the pattern.
    if (to.size() >= from.size())
    {
        result.reserve(m_text.size());
    }
    const StringView text(m_text);
    size_type start = 0;
    for (size_type found = text.find(from); found != npos; found = text.find(from, start))
    {
        result.append(text.substr(start, found - start));
        result.append(to);
        // Continues in the source behind the match, so inserted text is not searched again: "aaa"
        // with "aa" replaced by "a" gives "aa".
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

String String::replaced(char16_t from, char16_t to) const
{
    String result(*this);
    for (char16_t& unit : result.m_text)
    {
        if (unit == from)
        {
            unit = to;
        }
    }
    return result;
}

String String::withoutMatching(const std::function<bool(char16_t)>& predicate) const
{
    String result;
    result.reserve(m_text.size());
    for (const char16_t unit : m_text)
    {
        // The predicate selects what is dropped, not what is kept.
        if (!predicate(unit))
        {
            result.push_back(unit);
        }
    }
    return result;
}

String String::xmlEscaped() const
{
    String result;
    result.reserve(m_text.size());
    for (const char16_t unit : m_text)
    {
        // Each source unit is looked at once, so the ampersands written here are not escaped
        // again, while those of entities already in the source are.
        switch (unit)
        {
        case u'"':
            result.append(u"&quot;");
            break;
        case u'&':
            result.append(u"&amp;");
            break;
        case u'\'':
            result.append(u"&apos;");
            break;
        case u'<':
            result.append(u"&lt;");
            break;
        case u'>':
            result.append(u"&gt;");
            break;
        default:
            result.push_back(unit);
            break;
        }
    }
    return result;
}

String String::paddedLeft(size_type width, char16_t fill) const
{
    // This also keeps the subtraction below from wrapping. "7" padded to width 3 with "0" gives
    // "007".
    if (m_text.size() >= width)
    {
        return *this;
    }
    String result(width - m_text.size(), fill);
    result.append(m_text);
    return result;
}

std::string String::narrow() const
{
    return ToUTF8(m_text);
}

String operator+(const String& a, const String& b)
{
    return Concatenated(a, b);
}
String operator+(const String& a, const char16_t* b)
{
    return Concatenated(a, StringView(b));
}
String operator+(const char16_t* a, const String& b)
{
    return Concatenated(StringView(a), b);
}
String operator+(const String& a, char16_t b)
{
    // The view points at the by-value parameter, which lives until the helper has copied it.
    return Concatenated(a, StringView(&b, 1));
}
String operator+(char16_t a, const String& b)
{
    return Concatenated(StringView(&a, 1), b);
}
String operator+(const String& a, StringView b)
{
    return Concatenated(a, b);
}

std::wostream& operator<<(std::wostream& os, const String& text)
{
    for (const char16_t unit : text)
    {
        // A surrogate pair goes out as two wide characters, even where wchar_t could hold the
        // whole code point.
        os.put(static_cast<wchar_t>(unit));
    }
    return os;
}

String FromLatin1(std::string_view bytes)
{
    String result;
    result.reserve(bytes.size());
    for (const char byte : bytes)
    {
        // Without the cast, a signed char would extend its sign: byte 0xE9 would become U+FFE9
        // instead of U+00E9.
        result.push_back(static_cast<unsigned char>(byte));
    }
    return result;
}

std::string ToLatin1(const char16_t* text, std::size_t length)
{
    std::string result(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
    {
        // The high byte is lost, so U+3042 becomes 0x42; only units up to U+00FF survive a round
        // trip through FromLatin1.
        result[i] = static_cast<char>(text[i] & 0xFF);
    }
    return result;
}

} // namespace sorv
