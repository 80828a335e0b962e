#pragma once
// A speech request's text read as the Speech API's XML, the caller's own
// markup: the state tags (volume, rate, pitch, emph, spell) and silences
// become pieces of text spoken in one state, and silences. A state tag with
// content holds until it closes, an empty one until the enclosing one
// closes. Bookmarks, voice and language choices, comments, processing
// instructions and every other tag are dropped with their text kept, as is
// markup that never closes; no tag is ever spoken as text. Entities of the
// character data are decoded, and each of its "_" is a 200 ms silence.

#include "engine/core/String.hpp"

#include <vector>

namespace sorv {

inline constexpr uint32 UnderscoreSilenceMs = 200;
// Longer silences are cut to this: the synthesiser's pause arithmetic is in
// int milliseconds.
inline constexpr uint32 MaxSilenceMs = 60000;

struct SpeechStyle
{
    // -10..10, added to the component's rate: ±10 three times as fast or slow.
    int32 rate = 0;
    // -10..10: 0 is the voice's own pitch.
    int32 pitch = 0;
    // 0..100, percent of the component's volume.
    int32 volume = 100;
    bool emphasised = false;
    bool spelled = false;

    bool operator==(const SpeechStyle&) const = default;
};

struct SpeechPiece
{
    // Spoken in style; empty for a silence.
    String text;
    uint32 silenceMs = 0;
    SpeechStyle style;
};

std::vector<SpeechPiece> ReadSpeechXml(StringView text);

} // namespace sorv
