#include "app/chart/ChartSyntax.hpp"

#include <bit>
#include <cstring>
#include <limits>

namespace sorv {

namespace {

// ECMAScript's \s: its white space and line terminators.
bool IsPatternSpace(char16_t c)
{
    switch (c)
    {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u' ':
    case u'\u00A0':
    case u'\u1680':
    case u'\u2028':
    case u'\u2029':
    case u'\u202F':
    case u'\u205F':
    case u'\u3000':
    case u'\uFEFF':
        return true;
    default:
        return c >= u'\u2000' && c <= u'\u200A';
    }
}

// What ECMAScript's "." does not match.
bool IsLineTerminator(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The number of ASCII digits that `text` starts with. Note lines are mostly
// digits, so four code units are looked at at once where the machine's byte
// order puts the first of them in the low bits.
inline std::size_t DigitRunLength(StringView text)
{
    std::size_t n = 0;
    if constexpr (std::endian::native == std::endian::little)
    {
        constexpr uint64 highBits = 0x8000800080008000;
        for (; n + 4 <= text.size(); n += 4)
        {
            uint64 units;
            std::memcpy(&units, text.data() + n, sizeof units);
            // With each unit's high bit cleared, adding 0x8000 - u'0' sets it
            // from u'0' on and adding 0x7FFF - u'9' sets it above u'9',
            // neither carrying into the next unit.
            const uint64 low = units & ~highBits;
            const uint64 fromZero = low + 0x7FD07FD07FD07FD0;
            const uint64 aboveNine = low + 0x7FC67FC67FC67FC6;
            const uint64 notDigit = (~fromZero | aboveNine | units) & highBits;
            if (notDigit != 0)
            {
                return n + static_cast<std::size_t>(std::countr_zero(notDigit)) / 16;
            }
        }
    }
    while (n < text.size() && IsDigit(text[n]))
    {
        ++n;
    }
    return n;
}

// The run of digits at pos; pos moves past it.
inline StringView TakeDigits(StringView line, std::size_t& pos)
{
    const std::size_t start = pos;
    pos += DigitRunLength(line.substr(start));
    return line.substr(start, pos - start);
}

int32 SaturatedDecimal(StringView digits)
{
    constexpr int64 limit = std::numeric_limits<int32>::max();
    int64 value = 0;
    for (const char16_t digit : digits)
    {
        value = value * 10 + (digit - u'0');
        if (value >= limit)
        {
            return static_cast<int32>(limit);
        }
    }
    return static_cast<int32>(value);
}

} // namespace

std::optional<TagLine> MatchTagLine(StringView line)
{
    if (line.size() < 3 || (line[0] != u'#' && line[0] != u'@') || !IsAsciiLetter(line[1]) || IsPatternSpace(line[2]))
    {
        return std::nullopt;
    }
    std::size_t pos = 2;
    while (pos < line.size() && !IsPatternSpace(line[pos]))
    {
        ++pos;
    }
    const StringView name = line.substr(1, pos - 1);
    if (pos < line.size())
    {
        ++pos; // the one blank; it may itself be a line terminator
    }
    const StringView arguments = line.substr(pos);
    for (const char16_t c : arguments)
    {
        if (IsLineTerminator(c))
        {
            return std::nullopt;
        }
    }
    return TagLine{name, arguments};
}

std::optional<NoteLine> MatchNoteLine(StringView line)
{
    if (line.empty() || line[0] != u'#')
    {
        return std::nullopt;
    }
    std::size_t pos = 1;
    const StringView channel = TakeDigits(line, pos);
    if (channel.empty() || pos >= line.size() || line[pos] != u',')
    {
        return std::nullopt;
    }
    ++pos;
    const StringView measure = TakeDigits(line, pos);
    if (measure.empty() || pos >= line.size() || line[pos] != u':')
    {
        return std::nullopt;
    }
    ++pos;
    NoteLine result;
    result.types = TakeDigits(line, pos);
    if (result.types.empty())
    {
        return std::nullopt;
    }
    if (pos < line.size() && line[pos] == u':')
    {
        ++pos;
        result.starts = TakeDigits(line, pos);
        if (pos < line.size() && line[pos] == u':')
        {
            ++pos;
            result.ends = TakeDigits(line, pos);
        }
    }
    if (pos != line.size())
    {
        return std::nullopt;
    }
    result.channel = SaturatedDecimal(channel);
    result.measure = SaturatedDecimal(measure);
    return result;
}

} // namespace sorv
