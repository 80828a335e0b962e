#pragma once
// ScoreHeader: the chart's seventeen header fields, kept as text exactly as
// read or typed; Score derives its numbers from them.

#include "engine/core/String.hpp"

#include <array>

namespace sorv {

struct ScoreHeader
{
    String title;
    String lyricist;
    String composer;
    String mapper;
    String background;
    // File name of the song, relative to the chart's folder.
    String song;
    String lyrics;
    String bpm;
    String offset;
    String songOffset;
    String movieOffset;
    String difficulty;
    String level;
    String songVolume;
    String seVolume;
    String attribute;
    String brightness;

    struct Field
    {
        String ScoreHeader::*member;
        // The tag a written chart gives the field, with its trailing blank.
        const char16_t* writtenTag;
        // The shortest spelling of the tag, for a value that would make the
        // line too long for the reader with the written tag.
        const char16_t* shortTag;
    };

    // Every field, in the order above, which is the order a chart is written in.
    static const std::array<Field, 17>& Fields();

    friend bool operator==(const ScoreHeader&, const ScoreHeader&) = default;
};

} // namespace sorv
