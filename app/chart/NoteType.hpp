#pragma once
// The kinds of playable note: the digit a chart's note line holds for it.

#include "engine/core/Types.hpp"

namespace sorv::NoteType {

inline constexpr int32 FlickLeft = 1;
inline constexpr int32 Tap = 2;
inline constexpr int32 FlickRight = 3;
inline constexpr int32 Long = 4;
inline constexpr int32 Slide = 5;

inline constexpr bool IsValid(int32 type)
{
    return type >= FlickLeft && type <= Slide;
}

} // namespace sorv::NoteType
