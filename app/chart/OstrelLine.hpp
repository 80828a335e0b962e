#pragma once
// OstrelLine: one note line being assembled, the notes of one channel in one
// measure that share no tick, on the coarsest slot grid that holds them
// within the reader's line limit.

#include "app/chart/PlayableNote.hpp"
#include "engine/core/Array.hpp"
#include "engine/core/String.hpp"

#include <memory>

namespace sorv {

class OstrelLine
{
public:
    OstrelLine(int32 measure, int32 channel, double measureLength, std::shared_ptr<PlayableNote> firstNote);

    // True when the notes fit on one line of at most 300 code units that
    // reads back to their ticks. A line whose first note does not fit is
    // not written.
    bool fits() const { return m_slots > 0; }
    // Takes the note when it is on the line's channel, no note of the line
    // has its tick, and the line still fits with it.
    [[nodiscard]] bool tryAdd(const std::shared_ptr<PlayableNote>& note);

    // "#channel,measure:types:starts:ends"; only for a line that fits.
    String toString() const;

    int32 measure;
    int32 channel;
    // The measure's length x 768, truncated.
    int32 measureTicks;
    Array<std::shared_ptr<PlayableNote>> notes;

private:
    struct Grid
    {
        int32 slots = 0;
        // For a grid of the divisor, the ticks per slot; 0 for a searched one.
        int32 step = 0;
        int32 coarsestFloor = 1;
    };
    // The grid for the line's notes plus `extraTick` (when not negative).
    Grid chooseGrid(int32 divisor, int32 extraTick) const;
    bool holdsOnDivisorGrid(int32 divisor, int32 extraTick) const;
    bool holds(int32 slots, int32 extraTick) const;

    double m_length;
    // Gcd of measureTicks and every tick of the line.
    int32 m_divisor;
    int32 m_slots = 0;
    int32 m_step = 0;
    // No grid coarser than this reads back to the ticks of the line.
    int32 m_coarsestFloor = 1;
};

// The first of `slots` equal slots of a measure of `length` whole notes that
// the reader turns into `tick`; -1 when none does.
int32 SlotOfTick(double length, int32 slots, int32 tick);

} // namespace sorv
