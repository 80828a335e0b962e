/*
 * Builds a frame's keyboard from the last one: the old state moves to previous, the new one is
 * reduced to 0 or 1, each code is timed, and the listed keys yield the active list and the three
 * flags.
 */
#include "engine/window/KeyboardState.hpp"

namespace sorv {

namespace {

constexpr auto MakeKeyTable()
{
    std::array<uint8, 109> table{};
    std::size_t n = 0;
    auto add = [&](int from, int to)
    {
        for (int code = from; code <= to; ++code)
        {
            table[n++] = static_cast<uint8>(code);
        }
    };
    add(0x03, 0x03);
    add(0x08, 0x09);
    add(0x0C, 0x0D);
    add(0x10, 0x13);
    add(0x1B, 0x1B);
    add(0x20, 0x28);
    add(0x2A, 0x2A);
    add(0x2D, 0x2E);
    add(0xA0, 0xA5);
    add(0x30, 0x39);
    add(0x41, 0x5A);
    add(0x60, 0x6F);
    add(0x90, 0x90);
    add(0x70, 0x7B);
    add(0xBA, 0xC0);
    add(0xDB, 0xDE);
    add(0xE2, 0xE2);
    add(0xB0, 0xB3);
    return std::pair{table, n};
}

constexpr auto KeyTableAndCount = MakeKeyTable();
// Fewer codes would leave zero entries at the end of the table; more would write past it, which
// constant evaluation rejects.
static_assert(KeyTableAndCount.second == KeyTableAndCount.first.size(), "the key table holds 109 codes");

} // namespace

std::span<const uint8> KeyTable()
{
    return KeyTableAndCount.first;
}

void StepKeyboard(KeyboardState& keyboard, const std::array<uint8, 256>* keys, int32 nowMs)
{
    // Has to come before the fill, which erases the last frame's state.
    keyboard.previous = keyboard.now;
    keyboard.now.fill(0);
    if (keys)
    {
        for (std::size_t k = 0; k < 256; ++k)
        {
            // Keeps only the down bit: 0x81 becomes 1, 0x01 becomes 0.
            keyboard.now[k] = (*keys)[k] >> 7;
        }
    }
    // Runs without a key table too, so that losing focus counts as a release.
    for (std::size_t k = 0; k < 256; ++k)
    {
        StepStopwatch(keyboard.previous[k] != 0, keyboard.now[k] != 0, keyboard.stopwatches[k], keyboard.pressedMs[k],
                      nowMs);
    }

    keyboard.activeKeys.clear();
    keyboard.anyClicked = keyboard.anyPressed = keyboard.anyReleased = false;
    for (const uint8 code : KeyTable())
    {
        const bool before = keyboard.previous[code] != 0;
        const bool down = keyboard.now[code] != 0;
        if (!before && !down)
        {
            continue;
        }
        // A key going up is still listed; alone, it sets anyReleased but not anyPressed.
        keyboard.activeKeys.push_back(code);
        keyboard.anyClicked = keyboard.anyClicked || (!before && down);
        keyboard.anyPressed = keyboard.anyPressed || down;
        keyboard.anyReleased = keyboard.anyReleased || (before && !down);
    }
}

} // namespace sorv
