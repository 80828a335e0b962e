#pragma once
// The header editor's rows: each chart header field with the label shown
// beside its text field and the field's widget id, in the order the panel
// lists them (the order a chart is written in).

#include "app/chart/ScoreHeader.hpp"

#include <array>

namespace fumenta {

struct HeaderField
{
    // The English tag name the row is labelled with: "SongOffset".
    const char16_t* label;
    // The text field's id: "song-offset".
    const char16_t* id;
    sorv::String sorv::ScoreHeader::*member;
};

const std::array<HeaderField, 17>& HeaderFields();

} // namespace fumenta
