/*
 * Draws a note's sprite, its lane and channel numbers, the line to its linked note, and a tempo
 * mark's text. Positions come from the stored pos through At(), so pos must be current before
 * drawing. The functions keep no state and leave the notes unchanged.
 */
#include "app/editor/NoteDrawing.hpp"

#include "app/chart/NoteType.hpp"
#include "engine/core/Format.hpp"
#include "engine/graphics/renderer2d/shapes/Line.hpp"

namespace fumenta {

using sorv::Color;
using sorv::Vec2;

namespace {

Vec2 At(const sorv::Note& note)
{
    return {static_cast<double>(note.pos.x), static_cast<double>(note.pos.y)};
}

} // namespace

std::optional<sorv::Rect> NoteSpriteRegion(sorv::int32 type)
{
    switch (type)
    {
    case sorv::NoteType::FlickLeft:
        return sorv::Rect{0, 48, 60, 48};
    case sorv::NoteType::Tap:
        return sorv::Rect{0, 0, 48, 48};
    case sorv::NoteType::FlickRight:
        return sorv::Rect{60, 48, 60, 48};
    case sorv::NoteType::Long:
        return sorv::Rect{48, 0, 48, 48};
    case sorv::NoteType::Slide:
        return sorv::Rect{96, 0, 48, 48};
    default:
        return std::nullopt;
    }
}

void DrawNote(const sorv::PlayableNote& note, const sorv::Texture& sheet)
{
    // A type without a region draws nothing.
    if (const auto region = NoteSpriteRegion(note.type))
    {
        sheet.region(region->x, region->y, region->w, region->h).drawCentered(At(note), Color(255, 255, 255, 255));
    }
}

void DrawNoteInfo(const sorv::PlayableNote& note, const sorv::Font& font)
{
    const Vec2 at = At(note);
    font.bindText(note.startLane + 1).drawCentered(at, Color(0, 0, 0, 255));
    // For a note at (100, 200) the channel is centred on (75, 175), clear of the lane number.
    font.bindText(note.channel).drawCentered(at.offsetBy(-25, -25), Color(255, 0, 0, 255));
}

void DrawLink(const sorv::PlayableNote& note)
{
    // Only the link that starts at this note is drawn, so a chain needs one call for each of its
    // notes.
    if (note.next)
    {
        sorv::Line(At(note), At(*note.next)).draw(30.0, Color(210, 255, 255, 255));
    }
}

void DrawTempo(const sorv::ChangeTempo& tempo, const sorv::Font& font)
{
    font.bindText(sorv::Format(tempo.bpm)).drawCentered(At(tempo), Color(0, 255, 255, 255));
}

} // namespace fumenta
