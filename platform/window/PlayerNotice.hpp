#pragma once
// An event of the media player, carried through the window system's queue
// to the UI thread as a value.

#include <cstdint>

namespace sorv::platform::window {

struct PlayerNotice
{
    std::uint32_t generation = 0;
    std::uint32_t kind = 0;
    std::int32_t status = 0;
};

} // namespace sorv::platform::window
