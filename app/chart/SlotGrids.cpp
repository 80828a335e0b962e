#include "app/chart/SlotGrids.hpp"

#include "app/chart/Ticks.hpp"

#include <limits>

namespace sorv {

void SlotGrids::Grid::workOut(std::size_t slot)
{
    const double position = static_cast<double>(slot) / static_cast<double>(m_slots.size());
    m_slots[slot] = {position, TickAt(m_length, position)};
}

SlotGrids::Grid& SlotGrids::grid(std::size_t slots, double length)
{
    Grid& grid = m_grids[slots];
    if (grid.m_length != length)
    {
        grid.m_length = length;
        grid.m_slots.assign(slots, {std::numeric_limits<double>::quiet_NaN(), 0});
    }
    return grid;
}

} // namespace sorv
