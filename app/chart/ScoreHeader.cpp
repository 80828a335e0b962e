/*
 * Binds each header member to its two tags in one table, so that a loop over the table can reach
 * the fields through member pointers.
 */
#include "app/chart/ScoreHeader.hpp"

namespace sorv {

const std::array<ScoreHeader::Field, 17>& ScoreHeader::Fields()
{
    // Built on the first call and shared by reference afterwards. The array size has to match the
    // number of rows, as a missing row would compile and leave null pointers. The blank ending
    // each tag keeps similar ones apart: "#Lyric " is no prefix of "#Lyricist ".
    static const std::array<Field, 17> fields = {{
        {&ScoreHeader::title, u"#Title ", u"#Title "},
        {&ScoreHeader::lyricist, u"#Lyricist ", u"#Lyricist "},
        {&ScoreHeader::composer, u"#Composer ", u"#Composer "},
        {&ScoreHeader::mapper, u"#Mapper ", u"#Mapper "},
        {&ScoreHeader::background, u"#Background ", u"#BG "},
        {&ScoreHeader::song, u"#Song ", u"#BGM "},
        {&ScoreHeader::lyrics, u"#Lyrics ", u"#Lyric "},
        {&ScoreHeader::bpm, u"#Bpm ", u"#Bpm "},
        {&ScoreHeader::offset, u"#Offset ", u"#Offset "},
        {&ScoreHeader::songOffset, u"#SongOffset ", u"#BgmOffset "},
        {&ScoreHeader::movieOffset, u"#MovieOffset ", u"#MovOffset "},
        {&ScoreHeader::difficulty, u"#Difficulty ", u"#Difficult "},
        {&ScoreHeader::level, u"#Level ", u"#LV "},
        {&ScoreHeader::songVolume, u"#SongVolume ", u"#BgmVol "},
        {&ScoreHeader::seVolume, u"#SEVolume ", u"#SEVol "},
        {&ScoreHeader::attribute, u"#Attribute ", u"#Attribute "},
        {&ScoreHeader::brightness, u"#Brightness ", u"#Bright "},
    }};
    return fields;
}

} // namespace sorv
