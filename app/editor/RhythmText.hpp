#pragma once
// The rhythm the user types into the "measure-rhythm" field ("3/4"), read
// as the set-rhythm command takes it, with the message that refuses it.

#include "engine/core/String.hpp"

namespace fumenta {

inline constexpr const char16_t* RhythmNoSlashText = u"4/4形式で入力してください";
inline constexpr const char16_t* RhythmNotPositiveText = u"小節の長さは0以下に設定出来ません。";
inline constexpr const char16_t* RhythmDenominatorText = u"分母は4,8,16,32,64のみが使用出来ます。";

struct RhythmReading
{
    sorv::int32 numerator = 0;
    sorv::int32 denominator = 0;
    // The message that refuses the text, or null for a usable rhythm.
    const char16_t* refusal = nullptr;
};

// The parts before the first and second "/" are each read as a C integer
// (blanks, a sign, "0x" hexadecimal or a leading "0" octal, clamped to
// int32; no digits give 0); parts after the second are ignored. Refused,
// in this order: no "/"; a part below 1; a denominator other than 4, 8,
// 16, 32, 64. Any length is taken: layout, grid and placement stay finite
// for the longest.
RhythmReading ReadRhythm(sorv::StringView text);

} // namespace fumenta
