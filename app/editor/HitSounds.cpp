/*
 * Maps a note type to the name of its hit sound; both flick directions share one, taps and longs
 * another.
 */
#include "app/editor/HitSounds.hpp"

#include "app/chart/NoteType.hpp"

namespace fumenta {

const char16_t* HitSoundName(sorv::int32 type)
{
    switch (type)
    {
    case sorv::NoteType::FlickLeft:
    case sorv::NoteType::FlickRight:
        return u"flick";
    case sorv::NoteType::Tap:
    case sorv::NoteType::Long:
        return u"tap";
    case sorv::NoteType::Slide:
        return u"slide";
    default:
        return nullptr;
    }
}

} // namespace fumenta
