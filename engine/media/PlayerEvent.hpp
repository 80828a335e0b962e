#pragma once
// What a media player's thread tells the UI thread, as a value: which
// player (its generation, so an event of a player already replaced is
// dropped), what happened, and the status (negative: it failed).

#include "engine/core/Types.hpp"

#include <functional>

namespace sorv {

enum class PlayerEventKind : uint32
{
    // The file's streams are known: the video can be placed and started.
    Ready = 1,
    // The last frame has been shown.
    Ended = 2,
};

struct PlayerEvent
{
    uint32 generation = 0;
    PlayerEventKind kind = PlayerEventKind::Ready;
    int32 status = 0;
};

// Posts an event to the UI thread; callable from any thread.
using PlayerEventPost = std::function<void(const PlayerEvent&)>;

} // namespace sorv
