// The editor's song and transport on the sound engine's manual sink: play
// and pause with the button's face, the slider's seek, the time text, the
// song a chart loads (and its fallback), the frame's drawing with the
// registered assets and the overlay's note count.
#include "app/editor/ChartDrawing.hpp"
#include "app/editor/Editor.hpp"
#include "app/editor/TransportText.hpp"
#include "app/editor/WidgetIds.hpp"
#include "engine/assets/FontAsset.hpp"
#include "engine/assets/TextureAsset.hpp"
#include "engine/window/Window.hpp"
#include "tests/editor/PlaybackEngine.hpp"
#include "tests/editor/ScreenPrimitives.hpp"
#include "tests/support/StringPrinter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using fumenta::Editor;
using sorv::String;
using sorv::TextureSlice;
namespace WidgetId = fumenta::WidgetId;

namespace {

// Seconds are cut and not rounded: 62.7 gives 1:02, and 59.999 still gives 0:59. Minutes have no
// leading zero and do not turn into hours, so 3600 seconds read 60:00. A negative or undefined
// time shows as 0:00.
TEST(PlaybackTransportText, MinutesAndPaddedSecondsOfWholeSeconds)
{
    const struct
    {
        double position;
        double length;
        const char16_t* text;
    } cases[] = {
        {62.7, 185.0, u"1:02 / 3:05"},
        {0.0, 59.9, u"0:00 / 0:59"},
        {3600.0, 3600.0, u"60:00 / 60:00"},
        {59.999, 60.0, u"0:59 / 1:00"},
        {-1.0, std::numeric_limits<double>::quiet_NaN(), u"0:00 / 0:00"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(fumenta::TransportText(c.position, c.length), String(c.text)) << c.position << " of " << c.length;
    }
}

// With a length, the fraction is position over length, 30 / 120 = 0.25. Without one, the plain
// division would give NaN for 0 / 0 and infinity for 3 / 0, so both must come out as 0, as must a
// NaN position.
TEST(PlaybackTransportText, TheSliderFollowsThePositionAndStaysDefinedWithoutALength)
{
    EXPECT_DOUBLE_EQ(fumenta::SeekFraction(30.0, 120.0), 0.25);
    EXPECT_DOUBLE_EQ(fumenta::SeekFraction(0.0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(fumenta::SeekFraction(3.0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(fumenta::SeekFraction(std::numeric_limits<double>::quiet_NaN(), 10.0), 0.0);
}

// The editor is built in SetUp, after the engine has started and registered the assets. It is
// declared after the engine, so it is destroyed first, while the sound and GUI components still
// exist.
class PlaybackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine.started);
        editor = std::make_unique<Editor>();
    }
    // Goes through the chart as the editor does: path and volume are put in the score, and
    // loadSong reads them from there. Setting the song directly would bypass the fallback.
    void useSong(const sorv::String& path, double volume = 1.0)
    {
        editor->score.songPath = path;
        editor->score.songVolume = volume;
        editor->loadSong();
    }
    const TextureSlice& face() const
    {
        return fumenta::GetTextureButton(editor->mainPanel, WidgetId::PlayMusic).widget->region;
    }
    // The play face is at x 0 of the icons and the pause face at x 32. The check for an empty
    // texture comes first, because two missing textures could otherwise compare as equal.
    static void expectIcon(const TextureSlice& shown, double x)
    {
        const TextureSlice icon = sorv::TextureAsset(u"icons").region(x, 0, 32, 32);
        EXPECT_FALSE(icon.texture.isEmpty());
        EXPECT_EQ(shown.texture.id(), icon.texture.id());
        EXPECT_EQ(shown.uvLeft, icon.uvLeft);
        EXPECT_EQ(shown.uvRight, icon.uvRight);
        EXPECT_EQ(shown.uvTop, icon.uvTop);
        EXPECT_EQ(shown.uvBottom, icon.uvBottom);
        EXPECT_EQ(shown.width, 32.0);
    }
    // Appends to a measure that must already exist in the score. The note reaches the layout's
    // note list only after relayout, so the tests call that before reading played flags.
    void placeTap(sorv::int32 measure, sorv::int32 tick)
    {
        editor->score.measures[measure]->notes.push_back(
            std::make_shared<sorv::PlayableNote>(tick, 1, 1, 0, sorv::NoteType::Tap));
    }

    sorv::test::PlaybackEngine engine;
    std::unique_ptr<Editor> editor;
};

TEST_F(PlaybackTest, ANewChartPlaysTheSilentSong)
{
    EXPECT_FALSE(editor->song.isEmpty());
    EXPECT_EQ(editor->song.id(), sorv::SoundAsset(fumenta::NoSongAsset).id());
    EXPECT_GT(editor->song.lengthSeconds(), 60.0);
}

// The volume goes to both channels, and it applies to the silent song as well. A chart that names
// no song is a normal case and logs nothing, while a named file that is missing or does not decode
// must be reported.
TEST_F(PlaybackTest, TheSongFileAtTheChartsVolumeElseTheSilentSong)
{
    const String song = engine.writeSong("song.wav", 2.0);
    useSong(song, 0.5);
    EXPECT_NE(editor->song.id(), sorv::SoundAsset(fumenta::NoSongAsset).id());
    EXPECT_DOUBLE_EQ(editor->song.lengthSeconds(), 2.0);
    EXPECT_DOUBLE_EQ(editor->song.volumeLeft(), 0.5);
    EXPECT_DOUBLE_EQ(editor->song.volumeRight(), 0.5);

    sorv::test::WriteFileBytes(engine.folder / "broken.ogg", "this is no sound");
    const struct
    {
        const char* what;
        String path;
        bool logged;
    } fallbacks[] = {
        {"none named", u"", false},
        {"gone since the chart was read", sorv::test::PathText(engine.folder / "gone.wav"), true},
        {"does not decode", sorv::test::PathText(engine.folder / "broken.ogg"), true},
    };
    for (const auto& c : fallbacks)
    {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that a message from an earlier one cannot satisfy the check
        // below.
        engine.test.log.clear();
        // The shared silent song as another chart left it.
        sorv::SoundAsset(fumenta::NoSongAsset).setPositionSeconds(30.0);
        sorv::SoundAsset(fumenta::NoSongAsset).play();
        // Loading has to stop and rewind the silent song, since the asset was just left playing
        // from 30 seconds.
        useSong(c.path, 0.25);
        EXPECT_FALSE(editor->song.isPlaying());
        EXPECT_EQ(editor->song.positionSeconds(), 0.0);
        EXPECT_EQ(editor->song.id(), sorv::SoundAsset(fumenta::NoSongAsset).id());
        EXPECT_DOUBLE_EQ(editor->song.volumeLeft(), 0.25);
        EXPECT_EQ(engine.test.log.contains(sorv::LogLevel::App, u"音源を読み込めない"), c.logged);
    }
}

// Toggling is checked in both directions, then the direct calls. The face shows what a click would
// do next, so a playing song has the pause icon.
TEST_F(PlaybackTest, PlayAndPauseSwitchTheFaceAndTheSong)
{
    useSong(engine.writeSong("song.wav", 2.0));
    editor->togglePlayback();
    EXPECT_TRUE(editor->song.isPlaying());
    expectIcon(face(), 32);
    editor->togglePlayback();
    EXPECT_FALSE(editor->song.isPlaying());
    expectIcon(face(), 0);
    editor->playMusic();
    editor->pauseMusic();
    EXPECT_FALSE(editor->song.isPlaying());
    expectIcon(face(), 0);
}

TEST_F(PlaybackTest, ASeekMovesThePositionMarksPassedNotesAndKeepsThePlayState)
{
    useSong(engine.writeSong("song.wav", 12.0));
    // A measure here has 768 ticks and lasts 2 seconds. Measure 2 at tick 768 is thus 2 * 2 + 2 =
    // 6 seconds, the same moment as measure 3 at tick 0, and measure 4 at tick 384 is 8 + 1 = 9.
    placeTap(0, 0);   // 0 s
    placeTap(2, 768); // 6 s: not before the new position
    placeTap(3, 0);   // 6 s as well
    placeTap(4, 384); // 9 s
    editor->relayout();
    for (const bool playing : {false, true})
    {
        SCOPED_TRACE(playing);
        playing ? editor->playMusic() : editor->pauseMusic();
        editor->seekMusic(0.5);
        // Half of 12 seconds. The value is exact even while playing, because the manual sink moves
        // the song only when a test renders.
        EXPECT_DOUBLE_EQ(editor->song.positionSeconds(), 6.0);
        EXPECT_EQ(editor->song.isPlaying(), playing);
        std::vector<bool> played;
        for (const auto& note : editor->layout.noteList)
        {
            played.push_back(note->played);
        }
        EXPECT_EQ(played, (std::vector<bool>{true, false, false, false}));
    }
    editor->pauseMusic();
    // Seeking back also clears flags: the note at 0 seconds is not before the new position, so it
    // can sound again.
    editor->seekMusic(0.0);
    EXPECT_FALSE(editor->layout.noteList[0]->played);
}

// Runs a song to its natural end, where nobody calls pauseMusic. The song rewinds itself, but the
// button's face and the notes' played flags stay as they were.
TEST_F(PlaybackTest, AtTheSongsEndThePositionIsBackAtTheStartAndThePauseFaceStays)
{
    useSong(engine.writeSong("short.wav", 0.2, 44100));
    placeTap(0, 0);
    editor->relayout();
    editor->playMusic();
    // The limit of 200 passes turns a song that never ends into a failed assertion below and not a
    // hang. Hit sounds are updated after each single pass, as they would be frame by frame.
    for (int pass = 0; pass < 200 && editor->song.isPlaying(); ++pass)
    {
        engine.renderPasses(1);
        editor->playHitSounds();
    }
    ASSERT_FALSE(editor->song.isPlaying());
    EXPECT_EQ(editor->song.positionSeconds(), 0.0);
    expectIcon(face(), 32);
    EXPECT_TRUE(editor->layout.noteList[0]->played);
    // The hit has sounded out (hits are shorter than 0.3 s).
    engine.renderPasses(100);
    // Must be zero before the second run, or the last check could not tell a hit that is still
    // fading from a new one.
    ASSERT_EQ(engine.voicesOf(u"tap"), 0u);
    // Played again from the start: the passed note keeps its flag.
    editor->togglePlayback();
    EXPECT_TRUE(editor->song.isPlaying());
    engine.renderPasses(2);
    editor->playHitSounds();
    // Shows that the song has moved past the note at 0 seconds, so the missing voice is due to the
    // flag and not to a song that stood still.
    EXPECT_GT(editor->song.positionSeconds(), 0.0);
    EXPECT_EQ(engine.voicesOf(u"tap"), 0u);
}

TEST_F(PlaybackTest, TheTransportShowsThePositionOnTheSliderAndAsText)
{
    useSong(engine.writeSong("song.wav", 12.0));
    editor->seekMusic(0.5);
    editor->updateTransport();
    EXPECT_DOUBLE_EQ(editor->mainPanel.getSlider(WidgetId::SeekMusic).value(), 0.5);
    EXPECT_EQ(editor->mainPanel.getText(WidgetId::MusicTime).text, String(u"0:06 / 0:12"));
}

// Draws twice, once as the editor does it and once with the assets and view passed by hand, and
// expects the same primitives. This checks that the editor picks the right texture, font, window
// size, position and info switch.
TEST_F(PlaybackTest, TheFrameDrawsTheChartWithTheRegisteredAssetsAndPrintsTheNoteCount)
{
    placeTap(0, 0);
    placeTap(0, 384);
    editor->relayout();
    // Lies between the two notes, which are at 0 seconds and, at tick 384 of 768, at 1 second.
    editor->song.setPositionSeconds(0.5);
    editor->mainPanel.getToggleSwitch(WidgetId::ShowInfo).widget->on = true;
    auto& renderer = engine.renderer();

    renderer.reset();
    editor->draw();
    const auto drawn = sorv::test::ScreenPrimitives(renderer);
    EXPECT_EQ(engine.printed, String(u"Notes:2\n"));

    // The recording is emptied before each drawing, so that each list holds only its own
    // primitives.
    renderer.reset();
    fumenta::ChartView view;
    const sorv::Rect client = sorv::Window::ClientRect();
    view.client = {client.w, client.h};
    view.songSeconds = 0.5;
    view.showInfo = true;
    editor->draw({sorv::TextureAsset(u"notes"), sorv::FontAsset(u"editor")}, view);
    const auto expected = sorv::test::ScreenPrimitives(renderer);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(drawn, expected);
    // The comparison alone would also hold if both drawings lacked the notes, so the sprites are
    // counted: one for each of the two taps.
    const auto sprites = std::count_if(drawn.begin(), drawn.end(),
                                       [](const sorv::test::ScreenPrimitive& p)
                                       { return p.texture == sorv::TextureAsset(u"notes").id(); });
    EXPECT_EQ(sprites, 2);

    // The header editor is open: nothing of the chart, no count.
    engine.printed.clear();
    renderer.reset();
    editor->editingEnabled = false;
    editor->draw();
    EXPECT_TRUE(sorv::test::ScreenPrimitives(renderer).empty());
    EXPECT_TRUE(engine.printed.isEmpty());
}

// The sizes matter to other code: the icons must be 64 by 32 to hold the two faces that expectIcon
// looks for.
TEST_F(PlaybackTest, TheEditorsAssetsAreRegisteredAndLoad)
{
    EXPECT_EQ(sorv::TextureAsset(u"notes").size(), (sorv::Size{256, 128}));
    EXPECT_EQ(sorv::TextureAsset(u"icons").size(), (sorv::Size{64, 32}));
    for (const char16_t* name : {u"tap", u"flick", u"slide", u"none"})
    {
        EXPECT_FALSE(sorv::SoundAsset(name).isEmpty()) << String(name).narrow();
    }
    EXPECT_FALSE(sorv::FontAsset(u"editor").isEmpty());
}

} // namespace
