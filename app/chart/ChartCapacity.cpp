/*
 * Decides what a chart file can hold and builds header tag lines within that limit. HeaderValueFit
 * names the first reason a value does not fit, while HeaderLine makes it fit by dropping and
 * cutting. Both use EndsLine and the same line limit.
 */
#include "app/chart/ChartCapacity.hpp"

#include "app/chart/ChartSyntax.hpp"
#include "app/chart/OstrelLine.hpp"
#include "app/chart/Ticks.hpp"

#include <algorithm>

namespace sorv {

namespace {

// What the reader's tag line cannot hold inside it.
bool EndsLine(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029' || c == 0;
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

} // namespace

bool FileHoldsTempoChange(int32 tick)
{
    return tick >= 0 && tick < TicksPerWholeNote;
}

bool IsWritableNote(const PlayableNote& note, double measureLength)
{
    // The bound follows the measure's length: at 0.75 it is 576, so tick 575 is the last writable
    // one.
    return note.tick >= 0 && note.tick < measureLength * TicksPerWholeNote && NoteType::IsValid(note.type) &&
           note.channel >= 0;
}

bool FileHoldsNote(int32 measure, double measureLength, const std::shared_ptr<PlayableNote>& note)
{
    // The left test runs first, so no line is built for an unwritable note; the pointer must not
    // be null.
    return IsWritableNote(*note, measureLength) && OstrelLine(measure, note->channel, measureLength, note).fits();
}

HeaderFit HeaderValueFit(const ScoreHeader::Field& field, StringView value)
{
    if (std::any_of(value.begin(), value.end(), EndsLine))
    {
        return HeaderFit::LineBreak;
    }
    if (value.find(u',') != StringView::npos)
    {
        return HeaderFit::Comma;
    }
    // Measured with the short tag, which HeaderLine falls back to before it cuts.
    if (StringView(field.shortTag).size() + value.size() > MaxChartLineLength)
    {
        return HeaderFit::TooLong;
    }
    return HeaderFit::Fits;
}

String HeaderLine(const ScoreHeader::Field& field, StringView value)
{
    // Text on both sides of a line break is joined: "a", a break and "b,c" end up as "ab".
    String text = String(value).withoutMatching(EndsLine);
    text.resize(std::min(text.size(), text.indexOf(u',')));
    if (text.isEmpty())
    {
        return text;
    }
    String line = field.writtenTag + text;
    if (line.size() <= MaxChartLineLength)
    {
        return line;
    }
    line = field.shortTag + text;
    if (line.size() > MaxChartLineLength)
    {
        line.resize(MaxChartLineLength);
        // Half a character would not read back as one.
        if (IsHighSurrogate(line.back()))
        {
            line.pop_back();
        }
    }
    return line;
}

} // namespace sorv
