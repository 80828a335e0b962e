#pragma once
// SlotGrids: the position and tick of each slot of a note line, worked out
// once per slot count and measure length. The lines of a chart share a few
// grids, and the division that gives a slot its position is a good part of
// the time a chart takes to read.

#include "app/chart/ChartSyntax.hpp"
#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"

#include <array>
#include <cstddef>

namespace sorv {

class SlotGrids
{
public:
    struct Slot
    {
        // slot / slots
        double position;
        // TickAt(length, position)
        int32 tick;
    };

    // The slots of a line of `slots` slots, 1 to MaxChartLineLength, in a
    // measure of `length` whole notes; valid until the next call for the
    // same slot count. A grid is worked out whole, when its length changes:
    // no more work than reading the line's digits, and none left for the
    // loop over the line's notes.
    const Slot* grid(std::size_t slots, double length);

private:
    struct Grid
    {
        // 0 for none yet; a measure's length is always positive.
        double length = 0.0;
        Array<Slot> slots;
    };
    // By slot count, each for the last length asked for.
    std::array<Grid, MaxChartLineLength + 1> m_grids;
};

} // namespace sorv
