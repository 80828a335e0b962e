#pragma once
// Measure: one bar of the chart with its notes and tempo changes.

#include "app/chart/Note.hpp"
#include "app/chart/Rhythm.hpp"
#include "engine/core/Array.hpp"

#include <memory>

namespace sorv {

class Measure
{
public:
    // Computes the tick of each playable note from its position and the
    // measure's length; tempo changes keep their own tick.
    void updateTicks();

    // In whole notes; recomputed from the rhythms by Score::updateMeasureLengths.
    double length = 1.0;
    // Playable notes and tempo changes mixed, in the order they were added.
    Array<std::shared_ptr<Note>> notes;
    // Screen extent, written and read only by the editor's drawing pass.
    double bottomY = 0.0;
    double topY = 0.0;
    double lastGridY = 0.0;
    // Empty: the measure keeps the length of the measure before it.
    std::shared_ptr<Rhythm> rhythm;
};

} // namespace sorv
