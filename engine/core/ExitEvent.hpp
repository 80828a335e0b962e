#pragma once
// The bits of the exit-event word: what happened since the last frame that
// may end the application's loop.

#include "engine/core/Types.hpp"

namespace sorv::ExitEvent {

inline constexpr int32 CloseButton = 0x01;
inline constexpr int32 EscapeKey = 0x02;
inline constexpr int32 LeftClick = 0x04;
inline constexpr int32 RightClick = 0x08;
inline constexpr int32 Unfocus = 0x10;
inline constexpr int32 AnyKey = 0x20;
// Set by System::Exit; never masked out.
inline constexpr int32 ExitRequest = 0x10000000;

inline constexpr int32 DefaultMask = CloseButton | EscapeKey;

} // namespace sorv::ExitEvent
