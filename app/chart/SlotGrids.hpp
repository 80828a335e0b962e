#pragma once
// SlotGrids: the position and tick of each slot of a note line, worked out
// once per slot count and measure length. The lines of a chart share a few
// grids, and the division that gives a slot its position is a good part of
// the time a chart takes to read.

#include "app/chart/ChartSyntax.hpp"
#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"

#include <array>
#include <cmath>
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

    class Grid
    {
    public:
        const Slot& operator[](std::size_t slot)
        {
            Slot& values = m_slots[slot];
            if (std::isnan(values.position))
            {
                workOut(slot);
            }
            return values;
        }

    private:
        friend class SlotGrids;
        void workOut(std::size_t slot);

        // 0 for none yet; a measure's length is always positive.
        double m_length = 0.0;
        // A NaN position for a slot not worked out yet.
        Array<Slot> m_slots;
    };

    // The grid of a line of `slots` slots, 1 to MaxChartLineLength, in a
    // measure of `length` whole notes; valid until the next call.
    Grid& grid(std::size_t slots, double length);

private:
    // By slot count, each for the last length asked for.
    std::array<Grid, MaxChartLineLength + 1> m_grids;
};

} // namespace sorv
