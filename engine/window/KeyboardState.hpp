#pragma once
// The keyboard (and mouse buttons) as one frame sees it, and the frame
// step that makes it from the window system's key table.

#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"
#include "engine/window/KeyStopwatch.hpp"

#include <array>
#include <span>

namespace sorv {

struct KeyboardState
{
    // 1 when the virtual key is down in this frame, or in the previous one.
    std::array<uint8, 256> now{};
    std::array<uint8, 256> previous{};
    // The length of the current or last press in milliseconds.
    std::array<int32, 256> pressedMs{};
    std::array<KeyStopwatch, 256> stopwatches{};
    // The key table's codes that are down in this or the previous frame.
    Array<uint8> activeKeys;
    // Some key of activeKeys went down, is down, went up in this frame.
    bool anyClicked = false;
    bool anyPressed = false;
    bool anyReleased = false;
};

// The 109 keys that count for anyClicked, anyPressed and anyReleased, in
// table order. No mouse button is among them.
std::span<const uint8> KeyTable();

// One frame. `keys` is the window system's table (bit 7 of each byte is
// "down"), or null when the window has no focus: every key then reads as
// up, and a key that was held goes up in this frame and has its stopwatch
// stopped, so that its next press is timed from that press.
void StepKeyboard(KeyboardState& keyboard, const std::array<uint8, 256>* keys, int32 nowMs);

} // namespace sorv
