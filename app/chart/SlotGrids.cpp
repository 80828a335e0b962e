/*
 * Caches one grid per slot count and rebuilds it when the requested length differs from the last
 * one.
 */
#include "app/chart/SlotGrids.hpp"

#include "app/chart/Ticks.hpp"

namespace sorv {

const SlotGrids::Slot* SlotGrids::grid(std::size_t slots, double length)
{
    Grid& grid = m_grids[slots];
    if (grid.length != length)
    {
        grid.length = length;
        grid.slots.resize(slots);
        for (std::size_t slot = 0; slot < slots; ++slot)
        {
            const double position = static_cast<double>(slot) / static_cast<double>(slots);
            // Four slots in a 4/4 measure get ticks 0, 192, 384 and 576.
            grid.slots[slot] = {position, TickAt(length, position)};
        }
    }
    return grid.slots.data();
}

} // namespace sorv
