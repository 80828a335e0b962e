#pragma once
// The chart editor's core: the chart being edited, the editing settings and
// the layout derived from the chart, with the mouse edit that places and
// removes notes and tempo marks on the snap grid.
//
// Not built yet: the tool and header panels, the commands behind them (and
// their fields: the measure limits and the simulator's path) and the
// keyboard shortcuts, and the song (`Sound`) with its hit sounds, which
// need the sound engine. Until the song exists, callers hand in the song
// position in seconds where the editor would ask the song for it.

#include "app/chart/Score.hpp"
#include "app/editor/ChartClick.hpp"
#include "app/editor/ChartGeometry.hpp"
#include "app/editor/ChartLayout.hpp"
#include "engine/core/String.hpp"

#include <array>
#include <memory>
#include <optional>

namespace fumenta {

struct ChartArt;
struct ChartView;

// What a click on the chart did.
enum class ChartEdit
{
    Nothing,
    SelectedMeasure,
    // A note or tempo mark was placed, removed or given a start lane.
    Toggled,
    // A tempo mark was to be placed, but the "tempo" text is no usable
    // tempo; the chart is unchanged and the caller shows TempoRefusedText
    // in an OK box.
    TempoRefused,
};

inline constexpr const char16_t* TempoRefusedText = u"テンポには0より大きい数値を入力してください。";

class Editor
{
public:
    // With a new empty chart; the lists stay empty until the first relayout.
    Editor() = default;

    // Lays the chart out again (ChartLayout.hpp) and marks it modified.
    // Called after every change of the chart or the zoom.
    void relayout();

    // The scroll offset at this song position (Timeline::scrollY).
    double scrollY(double songSeconds) const { return layout.timeline.scrollY(songSeconds); }

    // Toggles a playable note at a grid point of a measure: an existing note
    // there in that end lane (any type or channel) is removed, or, with a
    // start lane given, gets that start lane; otherwise a new one is added
    // in the editor's channel.
    void putNote(sorv::Array<std::shared_ptr<sorv::Note>>& notes, int32 tick, int32 lane, int32 type,
                 std::optional<int32> startLane);
    // Toggles a tempo mark: the first one at that tick is removed whatever
    // its tempo, or a new one is added.
    void putTempo(sorv::Array<std::shared_ptr<sorv::Note>>& notes, int32 tick, double bpm);

    // A click on the chart, the window being clientHeight pixels high:
    // left of the lanes it selects the measure under the cursor; in a lane
    // or the tempo column it toggles at the grid point whose band holds the
    // cursor (the "tempo" text giving a new mark's tempo, read as its
    // leading decimal number), then lays the chart out again.
    ChartEdit editChart(const ChartClick& click, int32 clientHeight, double songSeconds,
                        const sorv::String& tempoText);

    // After a seek: the notes before the new position count as played, the
    // others sound again when the song passes them.
    void markPlayedBefore(double songSeconds);
    // Not built yet, as both need the sound engine's `Sound`: the song beside
    // the score (made from score.songPath, the "none" sound when it is empty
    // or does not decode, at score.songVolume), and playHitSounds, the last
    // step of each frame's update, which plays the "tap", "flick" or "slide"
    // sound of every unplayed note before the song position at seVolume and
    // marks it played, resuming where the previous frame's pass ended.

    void draw(const ChartArt& art, const ChartView& view) const;

    int32 division() const { return divisions[static_cast<std::size_t>(divisionIndex)]; }
    ChartGeometry geometry() const { return {beatHeight, laneOriginX, laneWidth, laneCount, judgeLineOffset}; }

    ChartLayout layout;
    int32 beatHeight = 80;
    int32 laneOriginX = 125;
    int32 laneWidth = 70;
    // Into divisions: the current snap grid.
    int32 divisionIndex = 1;
    // Given to newly placed notes; never below 0.
    int32 channel = 0;
    int32 laneCount = 5;
    // Grid lines per whole note.
    std::array<int32, 8> divisions{4, 8, 16, 32, 64, 12, 24, 48};
    int32 judgeLineOffset = 60;
    // 0.2 to 5.
    double zoom = 1.0;
    // Below the number of measures.
    int32 selectedMeasure = 0;
    sorv::Score score;
    bool modified = false;
    // False while the header editor is open: nothing of the chart is drawn.
    bool editingEnabled = true;
};

} // namespace fumenta
