#pragma once
// Note: everything that sits in a measure, a playable note or a tempo change.
// Callers tell the two apart by exact run-time type.

#include "engine/core/Point.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

class Note
{
public:
    virtual ~Note() = default;

    // A note's look is drawn by the editor (app/editor/NoteDrawing.hpp),
    // which knows each exact type, so that the chart links the core only.

    // Screen position on the chart plane, filled by the editor's layout.
    Point pos;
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
