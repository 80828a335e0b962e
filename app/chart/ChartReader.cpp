#include "app/chart/ChartReader.hpp"

#include "app/chart/ChangeTempo.hpp"
#include "app/chart/DecimalText.hpp"
#include "app/chart/Fraction.hpp"
#include "app/chart/NoteType.hpp"
#include "app/chart/PlayableNote.hpp"
#include "app/chart/Ticks.hpp"
#include "engine/core/Format.hpp"

#include <algorithm>
#include <cmath>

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

const TagSpelling* FindTag(StringView upperName)
{
    static const TagSpelling spellings[] = {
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
        {u"MEASURE", TagKind::Measure, nullptr},
        {u"MEAS", TagKind::Measure, nullptr},
        {u"MEA", TagKind::Measure, nullptr},
        {u"CHANGETEMPO", TagKind::TempoChange, nullptr},
        {u"CHANGEBPM", TagKind::TempoChange, nullptr},
        Header(u"ATTRIBUTE", &ScoreHeader::attribute),
        Header(u"BRIGHTNESS", &ScoreHeader::brightness),
        Header(u"BRIGHT", &ScoreHeader::brightness),
    };
    for (const TagSpelling& spelling : spellings)
    {
        if (spelling.name == upperName)
        {
            return &spelling;
        }
    }
    return nullptr;
}

// n separators give n + 1 pieces, empty ones included; the empty text none.
Array<StringView> SplitArguments(StringView text, char16_t separator)
{
    Array<StringView> pieces;
    if (text.empty())
    {
        return pieces;
    }
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = text.find(separator, start);
        if (end == StringView::npos)
        {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool IsAllowedDenominator(int32 denominator)
{
    return denominator == 4 || denominator == 8 || denominator == 16 || denominator == 32 || denominator == 64;
}

} // namespace

ChartReader::ChartReader(Score& score, ChartFileFinder findFile) : m_score(score), m_findFile(std::move(findFile))
{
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
    if (const std::optional<TagLine> tag = MatchTagLine(line))
    {
        readTag(*tag);
    }
    else if (const std::optional<NoteLine> notes = MatchNoteLine(line))
    {
        readNotes(*notes);
    }
}

void ChartReader::readTag(const TagLine& tag)
{
    const Array<StringView> arguments = SplitArguments(tag.arguments, u',');
    if (arguments.empty())
    {
        return;
    }
    const String name = String(tag.name).uppercased();
    bool anyEmpty = false;
    for (const StringView argument : arguments)
    {
        if (argument.empty())
        {
            addError(EmptyArgument, name);
            anyEmpty = true;
        }
    }
    if (anyEmpty)
    {
        return;
    }
    const TagSpelling* spelling = FindTag(name);
    if (!spelling)
    {
        addError(UnknownTag, name);
        return;
    }
    switch (spelling->kind)
    {
    case TagKind::Header:
        m_score.header.*spelling->field = String(arguments[0]);
        if (spelling->field == &ScoreHeader::song && m_findFile(m_score.header.song).isEmpty())
        {
            addError(SongNotFound, arguments[0]);
        }
        break;
    case TagKind::Measure:
        readMeasure(name, arguments);
        break;
    case TagKind::TempoChange:
        readTempoChange(name, arguments);
        break;
    }
}

void ChartReader::readMeasure(const String& tagName, const Array<StringView>& arguments)
{
    if (arguments.size() < 2)
    {
        addError(EmptyArgument, tagName);
        return;
    }
    const double index = ParseDecimal(arguments[0]);
    // An index that is no number at all, or lies beyond every measure, names
    // no measure: skipped like the other out-of-range ones.
    if (!std::isfinite(index))
    {
        return;
    }
    if (index != std::floor(index))
    {
        addError(FractionalMeasure, index);
        return;
    }
    if (index < 0.0 || index >= Score::MaxMeasures || !m_score.ensureMeasure(static_cast<int32>(index)))
    {
        return;
    }
    const StringView text = arguments[1];
    const bool fractionForm = text.find(u'/') != StringView::npos;
    Fraction rhythm;
    if (fractionForm)
    {
        const Array<StringView> parts = SplitArguments(text, u'/');
        rhythm = {ParseInt(parts[0]), ParseInt(parts[1])};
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
    m_score.measures[static_cast<std::size_t>(index)]->rhythm =
        std::make_shared<Rhythm>(rhythm.numerator, rhythm.denominator);
}

void ChartReader::readTempoChange(const String& tagName, const Array<StringView>& arguments)
{
    if (arguments.size() < 2)
    {
        addError(EmptyArgument, tagName);
        return;
    }
    const double position = ParseDecimal(arguments[0]);
    const double bpm = ParseDecimal(arguments[1]);
    if (!std::isfinite(position))
    {
        return;
    }
    const double measure = std::floor(position);
    if (measure < 0.0 || measure >= Score::MaxMeasures || !m_score.ensureMeasure(static_cast<int32>(measure)))
    {
        return;
    }
    // The writer gives positions six significant digits, which in measures
    // 100 to 998 is less than half a tick: the nearest tick recovers the one
    // written. Rounding may reach the next measure's start; that stays the
    // measure's last tick, as the position names this measure.
    const double ticks = std::round((position - measure) * TicksPerWholeNote);
    const int32 tick = ticks >= TicksPerWholeNote ? TicksPerWholeNote - 1 : static_cast<int32>(ticks);
    m_score.measures[static_cast<std::size_t>(measure)]->notes.push_back(std::make_shared<ChangeTempo>(tick, bpm));
}

void ChartReader::readNotes(const NoteLine& line)
{
    if (!m_score.ensureMeasure(line.measure))
    {
        return;
    }
    Measure& measure = *m_score.measures[static_cast<std::size_t>(line.measure)];
    // Room for the line's notes at once, still growing geometrically.
    const std::size_t needed = measure.notes.size() + line.types.size() -
                               static_cast<std::size_t>(std::count(line.types.begin(), line.types.end(), u'0'));
    if (needed > measure.notes.capacity())
    {
        measure.notes.reserve(std::max(needed, 2 * measure.notes.capacity()));
    }
    const double slots = static_cast<double>(line.types.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < line.types.size(); ++i)
    {
        const int32 type = line.types[i] - u'0';
        if (type == 0)
        {
            continue;
        }
        if (!NoteType::IsValid(type))
        {
            addError(InvalidNoteType, type);
            ++k;
            continue;
        }
        const int32 start = line.starts.empty() ? 3 : (k < line.starts.size() ? line.starts[k] - u'0' : 0);
        const int32 end = line.ends.empty() ? start : (k < line.ends.size() ? line.ends[k] - u'0' : 0);
        measure.notes.push_back(
            std::make_shared<PlayableNote>(static_cast<double>(i) / slots, start - 1, end - 1, line.channel, type));
        ++k;
    }
}

void ChartReader::finish()
{
    m_score.loadSong(m_findFile);
    m_score.parseHeaderValues();
    m_score.updateMeasureLengths();
    for (const std::shared_ptr<Measure>& measure : m_score.measures)
    {
        measure->updateTicks();
    }
}

} // namespace sorv
