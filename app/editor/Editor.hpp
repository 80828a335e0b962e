#pragma once
// The chart editor: the chart being edited with its song, the editing
// settings, the layout derived from the chart, the tool and header panels
// and the commands behind them, the frame's input handling and drawing.
//
// The pure core (layout, snap grid, mouse edit) works without an engine:
// the panels and the song are then empty handles.

#include "app/chart/Score.hpp"
#include "app/editor/ChartClick.hpp"
#include "app/editor/ChartGeometry.hpp"
#include "app/editor/ChartLayout.hpp"
#include "app/editor/HitSounds.hpp"
#include "app/editor/SongLoading.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/core/String.hpp"
#include "engine/gui/GUI.hpp"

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
    // A tempo mark was to be placed past the first whole note of a long
    // measure, where the file cannot hold it; the chart is unchanged and the
    // caller shows TempoPastWholeNoteText (MeasureFit.hpp) in an OK box.
    TempoPastWholeNote,
    // A note was to be placed on a grid line whose tick no note line of the
    // measure holds; the chart is unchanged and the caller shows
    // NoteOffLineText (MeasureFit.hpp) in an OK box.
    NoteOffLine,
};

inline constexpr const char16_t* TempoRefusedText = u"テンポには0.000000001以上の数値を入力してください。";

class Editor
{
public:
    // With a new empty chart and both panels built (tool panel shown,
    // header panel hidden); the lists stay empty until the first relayout.
    Editor();
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Lays the chart out again (ChartLayout.hpp) and marks it modified.
    // Called after every change of the chart or the zoom.
    void relayout();

    // The scroll offset at the song's position, or at a given one
    // (Timeline::scrollY).
    double scrollY() const { return scrollY(song.positionSeconds()); }
    double scrollY(double songSeconds) const { return layout.timeline.scrollY(songSeconds); }

    // Toggles a playable note at a grid point of a measure: an existing note
    // there in that end lane (any type or channel) is removed, or, with a
    // start lane given, gets that start lane; otherwise a new one is added
    // in the editor's channel. The caller lays the chart out again, which
    // marks it modified.
    void putNote(sorv::Array<std::shared_ptr<sorv::Note>>& notes, int32 tick, int32 lane, int32 type,
                 std::optional<int32> startLane);
    // Toggles a tempo mark: the first one at that tick is removed whatever
    // its tempo, or a new one is added; laid out again by the caller.
    void putTempo(sorv::Array<std::shared_ptr<sorv::Note>>& notes, int32 tick, double bpm);

    // A click on the chart, the window being clientHeight pixels high:
    // left of the lanes it selects the measure under the cursor; in a lane
    // or the tempo column it toggles at the grid point whose band holds the
    // cursor (the "tempo" text giving a new mark's tempo, read as its
    // leading decimal number), then lays the chart out again.
    ChartEdit editChart(const ChartClick& click, int32 clientHeight, double songSeconds, const sorv::String& tempoText);

    // After a seek: the notes before the new position count as played, the
    // others sound again when the song passes them.
    void markPlayedBefore(double songSeconds);

    // ---- The panels (EditorPanels.cpp) ----
    // Builds the widgets of both panels and places them at the window's
    // right edge; the header panel is hidden.
    void buildPanels();

    // ---- Commands behind the panels and shortcuts (EditorCommands.cpp,
    // FileCommands.cpp) ----
    void onZoomChanged();
    void addMeasure();
    void removeMeasure();
    void setRhythm();
    void removeRhythm();
    void channelUp();
    void channelDown();
    void divisionUp();
    void divisionDown();
    void newFile();
    void openFile();
    void saveFile();
    void saveFileAs();
    void openHeaderEditor();
    void applyHeader();
    void closeHeaderEditor();
    void runSimulator();
    // Asked when the user closes the window or presses Escape: true when
    // the program may end (an unmodified chart, or the user's answer to the
    // save question allows it). Text typed into the open header editor and
    // not yet applied counts as a change; Yes applies it before the save.
    bool mayQuit();
    // The open header editor holds a field whose text differs from the
    // chart's header.
    bool headerTyped() const;

    // ---- Song and playback (Playback.cpp) ----
    // Remakes the song from the chart's songPath at its song volume (the
    // "none" sound when the chart has no song or it does not decode). When
    // the chart's song could not be loaded, what to tell the user; else empty.
    sorv::String loadSong();
    void playMusic();
    void pauseMusic();
    void togglePlayback();
    // The seek slider moved to a fraction of the song's length.
    void seekMusic(double fraction);
    // The seek slider follows the song; "music-time" shows the position.
    void updateTransport();
    // Plays the hit sound of every unplayed note the song has passed.
    void playHitSounds();
    // Where the last playHitSounds stopped in layout.noteList.
    HitSoundCursor hitSoundCursor;

    // ---- The frame (EditorUpdate.cpp, EditorDraw.cpp) ----
    // The frame's input: panel events, wheel, shortcuts, mouse edit, hit
    // sounds.
    void update();
    // Draws the chart with the registered "notes" texture and "editor" font
    // at the song's position, and adds the overlay line with the note count.
    void draw() const;
    void draw(const ChartArt& art, const ChartView& view) const;

    int32 division() const { return divisions[static_cast<std::size_t>(divisionIndex)]; }

    ChartLayout layout;
    ChartGeometry geometry;
    // Into divisions: the current snap grid.
    int32 divisionIndex = 1;
    // Given to newly placed notes; never below 0.
    int32 channel = 0;
    // Grid lines per whole note.
    std::array<int32, 8> divisions{4, 8, 16, 32, 64, 12, 24, 48};
    // The delete command keeps at least this many measures; the insert
    // command stops at the chart's own limit (Score::MaxMeasures).
    int32 minMeasures = 1;
    // 0.2 to 5.
    double zoom = 1.0;
    // Below the number of measures.
    int32 selectedMeasure = 0;
    sorv::GUI mainPanel;
    sorv::GUI headerPanel;
    sorv::Score score;
    // The chart's song, remade from score.songPath by loadSong.
    sorv::Sound song = LoadSong(score).sound;
    bool modified = false;
    // False while the header editor is open: nothing of the chart is drawn.
    bool editingEnabled = true;
    // The simulator's executable (config.ini, SimulatorPath.ostrel).
    sorv::String simulatorPath;
};

} // namespace fumenta
