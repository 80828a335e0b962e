#include "app/chart/ScoreHeader.hpp"

namespace sorv
{

const std::array<ScoreHeader::Field, 17>& ScoreHeader::Fields()
{
    static const std::array<Field, 17> fields = {{
        {&ScoreHeader::title, u"#Title "},
        {&ScoreHeader::lyricist, u"#Lyricist "},
        {&ScoreHeader::composer, u"#Composer "},
        {&ScoreHeader::mapper, u"#Mapper "},
        {&ScoreHeader::background, u"#Background "},
        {&ScoreHeader::song, u"#Song "},
        {&ScoreHeader::lyrics, u"#Lyrics "},
        {&ScoreHeader::bpm, u"#Bpm "},
        {&ScoreHeader::offset, u"#Offset "},
        {&ScoreHeader::songOffset, u"#SongOffset "},
        {&ScoreHeader::movieOffset, u"#MovieOffset "},
        {&ScoreHeader::difficulty, u"#Difficulty "},
        {&ScoreHeader::level, u"#Level "},
        {&ScoreHeader::songVolume, u"#SongVolume "},
        {&ScoreHeader::seVolume, u"#SEVolume "},
        {&ScoreHeader::attribute, u"#Attribute "},
        {&ScoreHeader::brightness, u"#Brightness "},
    }};
    return fields;
}

} // namespace sorv
