#include "app/chart/ChartSyntax.hpp"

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

// The run of digits at pos; pos moves past it.
StringView TakeDigits(StringView line, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < line.size() && IsDigit(line[pos]))
    {
        ++pos;
    }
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
