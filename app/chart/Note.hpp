#pragma once
// Note: everything that sits in a measure, a playable note or a tempo change.
// Callers tell the two apart by exact run-time type.

#include "engine/core/Types.hpp"

namespace sorv
{

class Note
{
public:
    virtual ~Note() = default;

    // Not built yet: the screen position `pos` (a Point, filled by the
    // editor's layout) and the virtual `draw` arrive with the small value
    // types and the 2D renderer and fonts of later issues.

    // Seconds from the song's start, filled by the editor's layout.
    double time = 0.0;
    // Place in the measure: 0 at its start, 768 per whole note.
    int32 tick = 0;

protected:
    Note() = default;
    explicit Note(int32 tick_) : tick(tick_) {}
    Note(const Note&) = default;
    Note& operator=(const Note&) = default;
};

} // namespace sorv
