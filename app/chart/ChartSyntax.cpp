/*
 * Scans one chart line by hand and cuts it into pieces. MatchTagLine walks the units with the two
 * character-class helpers, while MatchNoteLine takes the end of each digit run from masks built
 * once over the whole line and converts only the channel and the measure to numbers. The text
 * pieces of both results point into the caller's line, so that text must outlive them.
 */
#include "app/chart/ChartSyntax.hpp"

#include "app/chart/DigitMasks.hpp"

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

int32 SaturatedDecimal(StringView digits)
{
    constexpr int64 limit = std::numeric_limits<int32>::max();
    int64 value = 0;
    for (const char16_t digit : digits)
    {
        value = value * 10 + (digit - u'0');
        // Tested after every digit, so the 64-bit value cannot overflow however long the run is:
        // "99999999999" stops at its tenth digit and gives 2147483647. No digits give 0.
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
    // The name needs a letter and at least one more non-blank unit, hence three units at least:
    // "#A 1" is no tag. The size test must come first, as the others index up to line[2]. A digit
    // after the sign fails here, so no note line passes as a tag.
    if (line.size() < 3 || (line[0] != u'#' && line[0] != u'@') || !IsAsciiLetter(line[1]) || IsPatternSpace(line[2]))
    {
        return std::nullopt;
    }
    std::size_t pos = 2;
    while (pos < line.size() && !IsPatternSpace(line[pos]))
    {
        ++pos;
    }
    // In "#BPM 120" the scan stops at 4, so the name is the three units from 1 on and the
    // arguments start at 5.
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

bool MatchNoteLine(StringView line, NoteLine& notes)
{
    static_assert(MaxChartLineLength <= DigitMasks::MaxLineUnits);
    // The length must be checked before the masks are built, since they hold a fixed number of
    // words.
    if (line.empty() || line.size() > MaxChartLineLength || line[0] != u'#')
    {
        return false;
    }
    // Each run of digits ends at the next unit that is no digit: that unit
    // must be the separator that follows the run, or the line's end.
    const DigitMasks::LineMasks masks(line);
    const std::size_t comma = masks.nextNotDigit(1);
    if (comma == 1 || comma == line.size() || line[comma] != u',')
    {
        return false;
    }
    const std::size_t colon = masks.nextNotDigit(comma + 1);
    if (colon == comma + 1 || colon == line.size() || line[colon] != u':')
    {
        return false;
    }
    const std::size_t typesEnd = masks.nextNotDigit(colon + 1);
    if (typesEnd == colon + 1)
    {
        return false;
    }
    // Without a further colon both ends stay at typesEnd, and the pieces below then start past
    // their end and come out empty. For "#1,0:10:5" the comma is at 2, the colon at 4, typesEnd is
    // 7 and both other ends are 9: types "10", starts "5", ends empty.
    std::size_t startsEnd = typesEnd;
    std::size_t endsEnd = typesEnd;
    if (typesEnd < line.size() && line[typesEnd] == u':')
    {
        startsEnd = endsEnd = masks.nextNotDigit(typesEnd + 1);
        if (startsEnd < line.size() && line[startsEnd] == u':')
        {
            endsEnd = masks.nextNotDigit(startsEnd + 1);
        }
    }
    if (endsEnd != line.size())
    {
        return false;
    }
    // Every piece lies inside the line: no bounds to check.
    const auto piece = [&line](std::size_t from, std::size_t to)
    { return from < to ? StringView(line.data() + from, to - from) : StringView(); };
    notes.channel = SaturatedDecimal(piece(1, comma));
    notes.measure = SaturatedDecimal(piece(comma + 1, colon));
    notes.types = piece(colon + 1, typesEnd);
    notes.starts = piece(typesEnd + 1, startsEnd);
    notes.ends = piece(startsEnd + 1, endsEnd);
    // Bits count from the first type digit, not from the line's start: types "1020" set bits 0 and
    // 2.
    masks.notZeroBetween(colon + 1, typesEnd, notes.noteSlots);
    return true;
}

} // namespace sorv
