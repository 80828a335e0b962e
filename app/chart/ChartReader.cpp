#include "app/chart/ChartReader.hpp"

#include "app/chart/ChangeTempo.hpp"
#include "app/chart/DecimalText.hpp"
#include "app/chart/DigitMasks.hpp"
#include "app/chart/Fraction.hpp"
#include "app/chart/NoteType.hpp"
#include "app/chart/PlayableNote.hpp"
#include "app/chart/Ticks.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace sorv {

namespace {

constexpr const char16_t* LineTooLong = u"[Error] {}行目: 文字列が長すぎます。";
constexpr const char16_t* EmptyArgument = u"[Error] {}行目: タグの引数が空です。[{}]";
constexpr const char16_t* UnknownTag = u"[Error] {}行目: 非対応のタグです。[{}]";
constexpr const char16_t* SongNotFound = u"[Error] {}行目: 音源が見つかりません。[{}]";
constexpr const char16_t* FractionalMeasure = u"[Error] {}行目: 小節数に小数は使用できません。[{}]";
constexpr const char16_t* RhythmNotPositive = u"[Error] {}行目: 小節の長さは0以下に設定出来ません。[{}/{}]";
constexpr const char16_t* RhythmDenominator = u"[Error] {}行目: 分母は4,8,16,32,64のみが使用出来ます。[{}/{}]";
constexpr const char16_t* InvalidNoteType = u"[Error] {}行目: 無効なノートの種類です。[{}]";

enum class TagKind
{
    Header,
    Measure,
    TempoChange,
};

struct TagSpelling
{
    StringView name;
    TagKind kind;
    String ScoreHeader::*field;
};

constexpr TagSpelling Header(StringView name, String ScoreHeader::*field)
{
    return {name, TagKind::Header, field};
}

// ASCII letters compared without case, as String::uppercased would.
bool SameTagName(StringView written, StringView upper)
{
    if (written.size() != upper.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < written.size(); ++i)
    {
        const char16_t c = written[i];
        if ((c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c) != upper[i])
        {
            return false;
        }
    }
    return true;
}

const TagSpelling* FindTag(StringView name)
{
    // Tempo changes and rhythms first: a chart has many of them and one of
    // each header tag.
    static const TagSpelling spellings[] = {
        {u"CHANGEBPM", TagKind::TempoChange, nullptr},
        {u"MEASURE", TagKind::Measure, nullptr},
        {u"CHANGETEMPO", TagKind::TempoChange, nullptr},
        {u"MEAS", TagKind::Measure, nullptr},
        {u"MEA", TagKind::Measure, nullptr},
        Header(u"TITLE", &ScoreHeader::title),
        Header(u"LYRICIST", &ScoreHeader::lyricist),
        Header(u"COMPOSER", &ScoreHeader::composer),
        Header(u"BEATMAPPER", &ScoreHeader::mapper),
        Header(u"MAPPER", &ScoreHeader::mapper),
        Header(u"AUTHOR", &ScoreHeader::mapper),
        Header(u"TEMPO", &ScoreHeader::bpm),
        Header(u"BPM", &ScoreHeader::bpm),
        Header(u"LEVEL", &ScoreHeader::level),
        Header(u"LV", &ScoreHeader::level),
        Header(u"DIFFICULTY", &ScoreHeader::difficulty),
        Header(u"DIFFICULT", &ScoreHeader::difficulty),
        Header(u"OFFSET", &ScoreHeader::offset),
        Header(u"SONGOFFSET", &ScoreHeader::songOffset),
        Header(u"MUSICOFFSET", &ScoreHeader::songOffset),
        Header(u"BGMOFFSET", &ScoreHeader::songOffset),
        Header(u"MOVOFFSET", &ScoreHeader::movieOffset),
        Header(u"MOVIEOFFSET", &ScoreHeader::movieOffset),
        Header(u"SONG", &ScoreHeader::song),
        Header(u"MUSIC", &ScoreHeader::song),
        Header(u"BGM", &ScoreHeader::song),
        Header(u"LYRICS", &ScoreHeader::lyrics),
        Header(u"LYRIC", &ScoreHeader::lyrics),
        Header(u"BACKGROUND", &ScoreHeader::background),
        Header(u"BACK", &ScoreHeader::background),
        Header(u"BG", &ScoreHeader::background),
        Header(u"SONGVOLUME", &ScoreHeader::songVolume),
        Header(u"SONGVOL", &ScoreHeader::songVolume),
        Header(u"MUSICVOLUME", &ScoreHeader::songVolume),
        Header(u"MUSICVOL", &ScoreHeader::songVolume),
        Header(u"BGMVOLUME", &ScoreHeader::songVolume),
        Header(u"BGMVOL", &ScoreHeader::songVolume),
        Header(u"SEVOLUME", &ScoreHeader::seVolume),
        Header(u"SEVOL", &ScoreHeader::seVolume),
        Header(u"ATTRIBUTE", &ScoreHeader::attribute),
        Header(u"BRIGHTNESS", &ScoreHeader::brightness),
        Header(u"BRIGHT", &ScoreHeader::brightness),
    };
    for (const TagSpelling& spelling : spellings)
    {
        if (SameTagName(name, spelling.name))
        {
            return &spelling;
        }
    }
    return nullptr;
}

// n commas give n + 1 pieces, empty ones included; the empty text none.
void SplitArguments(StringView text, Array<StringView>& pieces)
{
    pieces.clear();
    if (text.empty())
    {
        return;
    }
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = text.find(u',', start);
        if (end == StringView::npos)
        {
            pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The text up to the first "/" and the text between it and the next one.
std::pair<StringView, StringView> SplitFraction(StringView text)
{
    const std::size_t slash = text.find(u'/');
    const StringView rest = text.substr(slash + 1);
    return {text.substr(0, slash), rest.substr(0, rest.find(u'/'))};
}

bool IsAllowedDenominator(int32 denominator)
{
    return denominator == 4 || denominator == 8 || denominator == 16 || denominator == 32 || denominator == 64;
}

} // namespace

ChartReader::ChartReader(Score& score, ChartFileFinder findFile) : m_score(score), m_findFile(std::move(findFile))
{
    m_score.measures.reserve(Score::NewChartMeasures);
    measureAt(Score::NewChartMeasures - 1);
}

void ChartReader::skipOutOfRange()
{
    LinesOutOfRange& skipped = m_score.outOfRange;
    if (skipped.count++ == 0)
    {
        skipped.firstLine = m_lineNumber;
    }
}

template <class... Args> void ChartReader::addError(StringView format, const Args&... args)
{
    m_score.addError(FormatWith(format, m_lineNumber, args...));
}

void ChartReader::readLine(StringView line)
{
    ++m_lineNumber;
    if (line.size() > MaxChartLineLength)
    {
        addError(LineTooLong);
        return;
    }
    // Most lines are note lines, "#" and a digit, which no tag line starts
    // with: they skip the tag's match.
    const bool maybeNotes = line.size() > 1 && line[0] == u'#' && line[1] >= u'0' && line[1] <= u'9';
    if (!maybeNotes)
    {
        if (const std::optional<TagLine> tag = MatchTagLine(line))
        {
            readTag(*tag);
        }
    }
    else if (MatchNoteLine(line, m_noteLine))
    {
        readNotes(m_noteLine);
    }
}

void ChartReader::readTag(const TagLine& tag)
{
    SplitArguments(tag.arguments, m_arguments);
    if (m_arguments.empty())
    {
        return;
    }
    bool anyEmpty = false;
    for (const StringView argument : m_arguments)
    {
        if (argument.empty())
        {
            addError(EmptyArgument, String(tag.name).uppercased());
            anyEmpty = true;
        }
    }
    if (anyEmpty)
    {
        return;
    }
    const TagSpelling* spelling = FindTag(tag.name);
    if (!spelling)
    {
        addError(UnknownTag, String(tag.name).uppercased());
        return;
    }
    switch (spelling->kind)
    {
    case TagKind::Header:
        m_score.header.*spelling->field = String(m_arguments[0]);
        if (spelling->field == &ScoreHeader::song)
        {
            findSong();
        }
        break;
    case TagKind::Measure:
        readMeasure(tag.name);
        break;
    case TagKind::TempoChange:
        readTempoChange(tag.name);
        break;
    }
}

void ChartReader::findSong()
{
    m_songLookedUp = m_score.header.song;
    m_songFound = m_findFile(m_songLookedUp);
    if (m_songFound.isEmpty())
    {
        addError(SongNotFound, m_arguments[0]);
    }
}

void ChartReader::readMeasure(StringView tagName)
{
    if (m_arguments.size() < 2)
    {
        addError(EmptyArgument, String(tagName).uppercased());
        return;
    }
    const double index = ParseDecimal(m_arguments[0]);
    // An index that is no number at all, or lies beyond every measure, names
    // no measure: skipped like the other out-of-range ones.
    if (!std::isfinite(index))
    {
        skipOutOfRange();
        return;
    }
    if (index != std::floor(index))
    {
        addError(FractionalMeasure, index);
        return;
    }
    Measure* measure = index < 0.0 || index >= Score::MaxMeasures ? nullptr : measureAt(static_cast<int32>(index));
    if (!measure)
    {
        skipOutOfRange();
        return;
    }
    const StringView text = m_arguments[1];
    const bool fractionForm = text.find(u'/') != StringView::npos;
    Fraction rhythm;
    if (fractionForm)
    {
        const auto [numerator, denominator] = SplitFraction(text);
        rhythm = {ParseInt(numerator), ParseInt(denominator)};
    }
    else
    {
        rhythm = DecimalToFraction(ParseDecimal(text));
    }
    if (rhythm.numerator < 1 || rhythm.denominator < 1)
    {
        addError(RhythmNotPositive, rhythm.numerator, rhythm.denominator);
        return;
    }
    if (fractionForm && !IsAllowedDenominator(rhythm.denominator))
    {
        addError(RhythmDenominator, rhythm.numerator, rhythm.denominator);
        return;
    }
    measure->rhythm = std::make_shared<Rhythm>(rhythm.numerator, rhythm.denominator);
    m_lengthsKnown = std::min(m_lengthsKnown, static_cast<std::size_t>(index));
}

void ChartReader::readTempoChange(StringView tagName)
{
    if (m_arguments.size() < 2)
    {
        addError(EmptyArgument, String(tagName).uppercased());
        return;
    }
    const double position = ParseDecimal(m_arguments[0]);
    const double bpm = ParseDecimal(m_arguments[1]);
    if (!std::isfinite(position))
    {
        skipOutOfRange();
        return;
    }
    const double index = std::floor(position);
    Measure* measure = index < 0.0 || index >= Score::MaxMeasures ? nullptr : measureAt(static_cast<int32>(index));
    if (!measure)
    {
        skipOutOfRange();
        return;
    }
    // The writer gives positions six significant digits, which in measures
    // 100 to 998 is less than half a tick: the nearest tick recovers the one
    // written. Rounding may reach the next measure's start; that stays the
    // measure's last tick, as the position names this measure.
    const double ticks = std::round((position - index) * TicksPerWholeNote);
    const int32 tick = ticks >= TicksPerWholeNote ? TicksPerWholeNote - 1 : static_cast<int32>(ticks);
    notesToFill(*measure, 1).push_back(m_arena.make<ChangeTempo>(tick, bpm));
}

Array<std::shared_ptr<Note>>& ChartReader::notesToFill(Measure& measure, std::size_t count)
{
    Array<std::shared_ptr<Note>>& notes = measure.notes;
    std::size_t room = notes.size() + count;
    if (&measure != m_lastFilled)
    {
        // Neighbouring measures hold about as many notes: room for as many
        // as the measure filled last and a quarter more, so that the lines
        // of a measure a little busier than its neighbour still take one
        // allocation and move no notes.
        if (m_lastFilled)
        {
            const std::size_t neighbour = m_lastFilled->notes.size();
            room = std::max(room, notes.size() + neighbour + neighbour / 4);
        }
        m_lastFilled = &measure;
    }
    if (room > notes.capacity())
    {
        notes.reserve(std::max(room, 2 * notes.capacity()));
    }
    return notes;
}

Measure* ChartReader::measureAt(int32 index)
{
    // As Score::ensureMeasure, with the new measures made in the arena.
    if (index < 0 || index >= Score::MaxMeasures)
    {
        return nullptr;
    }
    Array<std::shared_ptr<Measure>>& measures = m_score.measures;
    const auto at = static_cast<std::size_t>(index);
    if (at >= measures.size()) [[unlikely]]
    {
        addMeasures(at + 1);
    }
    return measures[at].get();
}

void ChartReader::addMeasures(std::size_t count)
{
    Array<std::shared_ptr<Measure>>& measures = m_score.measures;
    while (measures.size() < count)
    {
        measures.push_back(m_arena.make<Measure>());
    }
}

double ChartReader::lengthOf(std::size_t index)
{
    const Array<std::shared_ptr<Measure>>& measures = m_score.measures;
    if (index >= m_lengthsKnown)
    {
        // As Score::updateMeasureLengths, from the first measure it may change.
        double length = m_lengthsKnown > 0 ? measures[m_lengthsKnown - 1]->length : 1.0;
        for (std::size_t i = m_lengthsKnown; i < measures.size(); ++i)
        {
            if (const Rhythm* rhythm = measures[i]->rhythm.get())
            {
                length = static_cast<double>(rhythm->numerator) / static_cast<double>(rhythm->denominator);
            }
            measures[i]->length = length;
        }
        m_lengthsKnown = measures.size();
    }
    return measures[index]->length;
}

namespace {

// What making one note takes of the arena at most: the note and the shared
// pointer's count beside it.
constexpr std::size_t MaxNoteBytes = 256;
static_assert(sizeof(PlayableNote) + 64 <= MaxNoteBytes);

// Room for every note of a line is made before its loop, in the measure's
// list and in the arena. Saying so inside the loop lets the compiler leave
// out the paths that would make more room: their calls would cost the loop
// the registers it works in. Builds with assertions (no NDEBUG) check it and
// stop instead.
[[gnu::always_inline]] inline void AssumeRoom(bool room)
{
    if (!room)
    {
#if defined(NDEBUG)
        __builtin_unreachable();
#else
        std::abort();
#endif
    }
}

// The notes of a line, in slot order, into `notes`; false when a type digit
// names no note kind (those are skipped). With `LanesWritten`, the line has
// a start and an end digit for every note, as the editor writes it, and the
// loop needs no test for missing ones. The loop makes no call but to make a
// note, so that the compiler keeps what it works with in registers.
template <bool LanesWritten>
bool AddNotes(const NoteLine& line, const SlotGrids::Slot* grid, ChartArena& arena, Array<std::shared_ptr<Note>>& notes)
{
    const char16_t* const types = line.types.data();
    const StringView starts = line.starts;
    const StringView ends = line.ends;
    const int32 channel = line.channel;
    bool allValid = true;
    // k counts the non-zero type digits, the valid and the invalid ones.
    std::size_t k = 0;
    for (std::size_t word = 0; word * DigitMasks::WindowUnits < line.types.size(); ++word)
    {
        for (uint64 slots = line.noteSlots[word]; slots != 0; slots &= slots - 1, ++k)
        {
            const std::size_t i = word * DigitMasks::WindowUnits + static_cast<std::size_t>(std::countr_zero(slots));
            const int32 type = types[i] - u'0';
            if (!NoteType::IsValid(type))
            {
                allValid = false;
                continue;
            }
            int32 start;
            int32 end;
            if constexpr (LanesWritten)
            {
                start = starts[k] - u'0';
                end = ends[k] - u'0';
            }
            else
            {
                // A missing lane digit reads 0; without any start digits a note
                // starts in the middle lane, without end digits it ends where it starts.
                start = k < starts.size() ? starts[k] - u'0' : (starts.empty() ? 3 : 0);
                end = k < ends.size() ? ends[k] - u'0' : (ends.empty() ? start : 0);
            }
            const SlotGrids::Slot& slot = grid[i];
            AssumeRoom(arena.hasRoom(MaxNoteBytes));
            AssumeRoom(notes.size() != notes.capacity());
            notes.push_back(arena.make<PlayableNote>(slot.position, slot.tick, start - 1, end - 1, channel, type));
        }
    }
    return allValid;
}

} // namespace

void ChartReader::readNotes(const NoteLine& line)
{
    Measure* measure = measureAt(line.measure);
    if (!measure) [[unlikely]]
    {
        skipOutOfRange();
        return;
    }
    const auto index = static_cast<std::size_t>(line.measure);
    const double length = lengthOf(index);
    const StringView types = line.types;
    std::size_t noteDigits = 0;
    for (std::size_t word = 0; word * DigitMasks::WindowUnits < types.size(); ++word)
    {
        noteDigits += DigitMasks::CountBits(line.noteSlots[word]);
    }
    if (noteDigits == 0)
    {
        return;
    }
    Array<std::shared_ptr<Note>>& notes = notesToFill(*measure, noteDigits);
    const std::size_t before = notes.size();
    const SlotGrids::Slot* grid = m_slotGrids.grid(types.size(), length);
    // notesToFill made room for noteDigits notes in the list.
    m_arena.reserve(noteDigits * MaxNoteBytes);
    const bool allValid = line.starts.size() >= noteDigits && line.ends.size() >= noteDigits
                              ? AddNotes<true>(line, grid, m_arena, notes)
                              : AddNotes<false>(line, grid, m_arena, notes);
    if (!allValid)
    {
        for (const char16_t digit : types)
        {
            if (digit != u'0' && !NoteType::IsValid(digit - u'0'))
            {
                addError(InvalidNoteType, digit - u'0');
            }
        }
    }
    if (notes.size() == before)
    {
        return;
    }
    if (m_tickLengths.size() <= index)
    {
        m_tickLengths.resize(index + 1, 0.0);
    }
    // A second length when a rhythm came between lines of the measure.
    double& tickLength = m_tickLengths[index];
    tickLength = tickLength == 0.0 || tickLength == length ? length : std::numeric_limits<double>::quiet_NaN();
}

void ChartReader::finish()
{
    if (!m_songLookedUp.isEmpty() && m_songLookedUp == m_score.header.song)
    {
        m_score.songPath = m_songFound;
    }
    else
    {
        m_score.loadSong(m_findFile);
    }
    m_score.parseHeaderValues();
    m_score.updateMeasureLengths();
    if (m_score.outOfRange.count > 0)
    {
        Logger::Write(LogLevel::App, OutOfRangeLinesText(m_score.outOfRange));
    }
    // Notes got their ticks as they were read, from the rhythms read so far;
    // a measure whose length a later rhythm changed gets them again.
    for (std::size_t i = 0; i < m_tickLengths.size(); ++i)
    {
        if (m_tickLengths[i] != 0.0 && m_tickLengths[i] != m_score.measures[i]->length)
        {
            m_score.measures[i]->updateTicks();
        }
    }
}

} // namespace sorv
