/*
 * Holds the fixed table that ties each label and widget id to a ScoreHeader member, so that code
 * can treat the fields alike through the member pointer.
 */
#include "app/editor/HeaderFields.hpp"

namespace fumenta {

const std::array<HeaderField, 17>& HeaderFields()
{
    using H = sorv::ScoreHeader;
    // Built on the first call and shared by reference afterwards. A row fewer than the declared 17
    // would still compile and leave a last entry of null pointers.
    static const std::array<HeaderField, 17> fields{{
        {u"Title", u"title", &H::title},
        {u"Lyricist", u"lyricist", &H::lyricist},
        {u"Composer", u"composer", &H::composer},
        {u"Mapper", u"mapper", &H::mapper},
        {u"Background", u"background", &H::background},
        {u"Song", u"song", &H::song},
        {u"Lyrics", u"lyrics", &H::lyrics},
        {u"Bpm", u"bpm", &H::bpm},
        {u"Offset", u"offset", &H::offset},
        {u"SongOffset", u"song-offset", &H::songOffset},
        {u"MovieOffset", u"movie-offset", &H::movieOffset},
        {u"Difficulty", u"difficulty", &H::difficulty},
        {u"Level", u"level", &H::level},
        {u"SongVolume", u"song-volume", &H::songVolume},
        {u"SEVolume", u"se-volume", &H::seVolume},
        {u"Attribute", u"attribute", &H::attribute},
        {u"Brightness", u"brightness", &H::brightness},
    }};
    return fields;
}

} // namespace fumenta
