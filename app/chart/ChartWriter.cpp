/*
 * Turns a Score into chart lines. WriteChartLines writes the header fields, then goes through the
 * measures; tempo changes and playable notes share one list per measure and are told apart by
 * their exact type, tempo lines first. WriteNoteLines packs the playable notes into as few passes
 * as a first-fit search needs, and RhythmText chooses how a measure's length is spelled. Whatever
 * is lost is logged and added to the caller's ChartLoss, which is not reset here.
 */
#include "app/chart/ChartWriter.hpp"

#include "app/chart/ChangeTempo.hpp"
#include "app/chart/ChartCapacity.hpp"
#include "app/chart/ChartSyntax.hpp"
#include "app/chart/DecimalText.hpp"
#include "app/chart/OstrelLine.hpp"
#include "app/chart/PlayableNote.hpp"
#include "app/chart/Ticks.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"

#include <typeinfo>

namespace sorv {

namespace {

// Says that a note does not fit on a chart line and is not saved. The arguments must come as
// measure, channel, tick.
constexpr const char16_t* NoteNotWritten =
    u"[Error] 小節 {} のノーツ (チャンネル {}, tick {}) は譜面の行に収まらないため保存されません。";
constexpr const char16_t* HeaderCut = u"[Error] ヘッダの値はファイルに書ける部分だけが保存されます。[{}]";
constexpr const char16_t* TempoNotWritten =
    u"[Error] 小節 {} の tick {} のテンポ変更は譜面に書けないため保存されません。";

// Ascending, so RhythmText finds the smallest denominator that works: 3/2 becomes 6/4, not 12/8.
constexpr int32 AllowedDenominators[] = {4, 8, 16, 32, 64};

// The exact decimal text of n/d when d divides 10^9 (every fraction that
// DecimalToFraction gives); empty else.
String ExactDecimal(int64 numerator, int64 denominator)
{
    int64 scale = 1;
    int32 decimals = 0;
    // Finds the smallest power of ten that the denominator divides. For 3/40 that is 1000 with
    // three decimals, so scaled is 3 * 25 = 75.
    while (scale % denominator != 0)
    {
        if (decimals == 9)
        {
            return String();
        }
        scale *= 10;
        ++decimals;
    }
    // With a numerator in the int32 range and a scale of at most 10^9, the product stays within 64
    // bits.
    const int64 scaled = numerator * (scale / denominator);
    String text = FormatWith(u"{}", scaled / scale);
    if (decimals > 0)
    {
        const String fraction = FormatWith(u"{}", scaled % scale);
        text += u'.';
        // The remainder has lost its leading zeros, so they are put back: 75 with three decimals
        // becomes "075", and 3/40 reads "0.075" instead of "0.75".
        text += String(static_cast<std::size_t>(decimals) - fraction.size(), u'0') + fraction;
    }
    return text;
}

void WriteNoteLines(int32 index, const Measure& measure, Array<String>& lines, ChartLoss& leftOut)
{
    Array<OstrelLine> noteLines;
    for (const std::shared_ptr<Note>& item : measure.notes)
    {
        const Note& base = *item;
        // Tempo changes are passed over without being counted as lost, because WriteChartLines
        // handles them itself. The items must not be null.
        if (typeid(base) != typeid(PlayableNote))
        {
            continue;
        }
        const auto note = std::static_pointer_cast<PlayableNote>(item);
        bool placed = false;
        if (IsWritableNote(*note, measure.length))
        {
            // The note joins the first line that takes it. Only when none does is a line of its
            // own tried, and that line is kept only if it fits with this single note.
            for (OstrelLine& line : noteLines)
            {
                if (line.tryAdd(note))
                {
                    placed = true;
                    break;
                }
            }
            if (!placed)
            {
                OstrelLine line(index, note->channel, measure.length, note);
                placed = line.fits();
                if (placed)
                {
                    noteLines.push_back(std::move(line));
                }
            }
        }
        // Reached unplaced in two ways: the note is not writable at this measure length, or it
        // does not fit even on a line of its own.
        if (!placed)
        {
            Logger::Write(LogLevel::App, FormatWith(NoteNotWritten, index, note->channel, note->tick));
            ++leftOut.notes;
        }
    }
    // Rendered only once all notes are placed, as a later note may still join an earlier line.
    for (const OstrelLine& line : noteLines)
    {
        lines.push_back(line.toString());
    }
}

} // namespace

String RhythmText(const Rhythm& rhythm)
{
    const int64 n = rhythm.numerator;
    const int64 d = rhythm.denominator;
    // Keeps zero and negative values away from the remainders and divisions below.
    if (n < 1 || d < 1)
    {
        return rhythm.toString();
    }
    // A denominator that is already allowed keeps its rhythm as it is; the next loop alone would
    // turn 6/8 into 3/4.
    for (const int32 allowed : AllowedDenominators)
    {
        if (allowed == d)
        {
            return rhythm.toString();
        }
    }
    for (const int32 allowed : AllowedDenominators)
    {
        if ((n * allowed) % d == 0 && (n * allowed) / d <= 2147483647)
        {
            return FormatWith(u"{}/{}", (n * allowed) / d, allowed);
        }
    }
    // No allowed denominator works, as for 3/128, which becomes 0.0234375. A fraction without an
    // exact decimal of nine places, such as 1/3, is written as the shortest text of its double.
    const String decimal = ExactDecimal(n, d);
    return decimal.isEmpty() ? ShortestDecimal(static_cast<double>(n) / static_cast<double>(d)) : decimal;
}

Array<String> WriteChartLines(const Score& score, ChartLoss& leftOut)
{
    Array<String> lines;
    for (const ScoreHeader::Field& field : ScoreHeader::Fields())
    {
        const String& value = score.header.*field.member;
        if (value.isEmpty())
        {
            continue;
        }
        String line = HeaderLine(field, value);
        // A field counts once, whether its value is cut or dropped altogether. A cut value still
        // gives a line below; an empty line is not written there.
        if (HeaderValueFit(field, value) != HeaderFit::Fits)
        {
            // What is written is what reads back, without reader errors.
            Logger::Write(LogLevel::App, FormatWith(HeaderCut, value.substr(0, 20)));
            ++leftOut.headerFields;
        }
        if (!line.isEmpty())
        {
            lines.push_back(std::move(line));
        }
    }
    lines.push_back(String());
    for (std::size_t i = 0; i < score.measures.size(); ++i)
    {
        const Measure& measure = *score.measures[i];
        const int32 index = static_cast<int32>(i);
        if (measure.rhythm)
        {
            lines.push_back(FormatWith(u"#Measure {},{}", index, RhythmText(*measure.rhythm)));
        }
        for (const std::shared_ptr<Note>& item : measure.notes)
        {
            const Note& note = *item;
            if (typeid(note) != typeid(ChangeTempo))
            {
                continue;
            }
            if (!FileHoldsTempoChange(note.tick))
            {
                Logger::Write(LogLevel::App, FormatWith(TempoNotWritten, index, note.tick));
                ++leftOut.tempoChanges;
                continue;
            }
            // The fraction is of a whole note, not of the measure: half a whole note into measure
            // 3 is 3.5 whatever that measure's length. A tick of a whole note or more would
            // therefore name a place in a later measure.
            const double position = index + note.tick / static_cast<double>(TicksPerWholeNote);
            lines.push_back(
                FormatWith(u"#ChangeBPM {},{}", position, ShortestDecimal(static_cast<const ChangeTempo&>(note).bpm)));
        }
        WriteNoteLines(index, measure, lines, leftOut);
    }
    return lines;
}

Array<String> WriteChartLines(const Score& score)
{
    // The counts are thrown away, but the losses are still logged.
    ChartLoss leftOut;
    return WriteChartLines(score, leftOut);
}

} // namespace sorv
