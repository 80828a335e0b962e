// The silent song of a chart without one, played without decoding its file,
// held on the manual sink against the same file decoded (as any sound asset
// is): every answer of the song, the transport it shows, its end and the
// hit sounds over it.
#include "app/editor/Editor.hpp"
#include "app/editor/SongLoading.hpp"
#include "app/editor/WidgetIds.hpp"
#include "tests/editor/PlaybackEngine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using fumenta::Editor;
using sorv::Sound;
using sorv::SoundAsset;
using sorv::String;
namespace WidgetId = fumenta::WidgetId;

namespace {

// SetUp() registers the resource under this name as an ordinary asset, which gives the tests a
// decoded sound to compare with.
constexpr const char16_t* DecodedSong = u"decoded none";

// A snapshot of what a Sound reports. The comparison is exact, with no tolerance for the seconds
// either.
struct SongAnswers
{
    bool playing;
    bool loop;
    sorv::uint64 loopBegin;
    sorv::uint64 loopEnd;
    sorv::uint64 position;
    double positionSeconds;
    double lengthSeconds;
    friend bool operator==(const SongAnswers&, const SongAnswers&) = default;
};

SongAnswers AnswersOf(const Sound& song)
{
    // The values are matched to the fields by position. Swapping loopBegin() and loopEnd() would
    // still compile, as both have the same type.
    return {song.isPlaying(),       song.isLoop(),          song.loopBegin(),    song.loopEnd(),
            song.positionSamples(), song.positionSeconds(), song.lengthSeconds()};
}

std::string Describe(const SongAnswers& a)
{
    // std::to_string prints six decimals, so two snapshots can read alike in a failure message and
    // still differ.
    return "playing " + std::to_string(a.playing) + ", loop " + std::to_string(a.loop) + " " +
           std::to_string(a.loopBegin) + ".." + std::to_string(a.loopEnd) + ", at " + std::to_string(a.position) +
           " (" + std::to_string(a.positionSeconds) + " s) of " + std::to_string(a.lengthSeconds) + " s";
}

class SilentSongTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can take a started
    // engine and a registered asset for granted.
    void SetUp() override
    {
        ASSERT_TRUE(engine.started);
        ASSERT_TRUE(SoundAsset::Register(DecodedSong, u"/3003"));
    }
    // Passes until the sound stops, at most `limit`; the passes it took.
    int renderUntilStopped(const Sound& sound, int limit)
    {
        int passes = 0;
        // A result equal to limit does not tell whether the sound stopped on the last pass or is
        // still playing, so callers require less than limit. A sound that is already stopped gives
        // 0.
        while (sound.isPlaying() && passes < limit)
        {
            engine.renderPasses(1);
            ++passes;
        }
        return passes;
    }

    sorv::test::PlaybackEngine engine;
};

// Drives both sounds through one script and compares their full snapshots after each step.
TEST_F(SilentSongTest, AnswersAsTheDecodedFileThroughPlaySeekLoopAndEnd)
{
    const Sound silent = SoundAsset(fumenta::NoSongAsset);
    const Sound decoded = SoundAsset(DecodedSong);
    ASSERT_FALSE(silent.isEmpty());
    ASSERT_FALSE(decoded.isEmpty());
    // Two different ids make sure that the comparison below is not of a sound with itself.
    ASSERT_NE(silent.id(), decoded.id());
    EXPECT_EQ(std::floor(silent.lengthSeconds()), 35 * 60.0);

    // Both sounds take each step, then the same passes of the one mixer:
    // `passes` of them, or (-1) until the decoded one stops.
    const struct
    {
        const char* step;
        // Called once for each sound, so a step may use only the sound it is given, as the seek to
        // 50 ms before the end does with that sound's own length.
        std::function<void(const Sound&)> act;
        int passes;
    } steps[] = {
        {"as made", [](const Sound&) {}, 0},
        {"seek", [](const Sound& s) { s.setPositionSeconds(12.34); }, 0},
        {"play", [](const Sound& s) { s.play(); }, 5},
        {"pause", [](const Sound& s) { s.pause(); }, 1},
        {"seek into the last 50 ms", [](const Sound& s) { s.setPositionSeconds(s.lengthSeconds() - 0.05); }, 0},
        {"play to the end", [](const Sound& s) { s.play(); }, -1},
        {"seek past the end", [](const Sound& s) { s.setPositionSeconds(5000.0); }, 0},
        {"play from past the end", [](const Sound& s) { s.play(); }, -1},
        {"seek before the start", [](const Sound& s) { s.setPositionSeconds(-1.0); }, 0},
        {"loop from frame 4000", [](const Sound& s) { s.setLoop(true, 4000, 0); }, 0},
        {"seek past the loop's end", [](const Sound& s) { s.setPositionSamples(uint64_t(1) << 30); }, 0},
        {"play the loop's end", [](const Sound& s) { s.play(); }, 3},
        {"no loop", [](const Sound& s) { s.setLoop(false); }, 0},
        {"seek by frame", [](const Sound& s) { s.setPositionSamples(123457); }, 0},
    };
    // The steps build on each other and their order matters: "play to the end" stops within its
    // limit because the step before it moved close to the end.
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        // Both sounds take the step before any pass is rendered, so they start in the same pass
        // and their positions can be compared exactly.
        step.act(silent);
        step.act(decoded);
        if (step.passes >= 0)
        {
            engine.renderPasses(static_cast<sorv::uint32>(step.passes));
        }
        else
        {
            // Only the decoded sound is watched. That the silent one stopped in the same pass is
            // checked by the comparison of playing below.
            EXPECT_LT(renderUntilStopped(decoded, 400), 400);
        }
        const SongAnswers expected = AnswersOf(decoded);
        const SongAnswers got = AnswersOf(silent);
        EXPECT_EQ(got, expected) << Describe(got) << "\nagainst\n" << Describe(expected);
    }

    // The frames themselves, when asked for, are the decoded file's.
    const sorv::Wave& made = silent.wave();
    const sorv::Wave& file = decoded.wave();
    EXPECT_EQ(made.samplingRate, file.samplingRate);
    // Must be fatal: std::equal reads as many samples from file as made holds, and would run past
    // the end of a shorter one.
    ASSERT_EQ(made.size(), file.size());
    EXPECT_TRUE(std::equal(made.samples.begin(), made.samples.end(), file.samples.begin()));
}

TEST_F(SilentSongTest, ANewChartShowsTheSongsTransportAndEndsAtTheStart)
{
    Editor editor;
    ASSERT_EQ(editor.song.id(), SoundAsset(fumenta::NoSongAsset).id());
    // The panel is read only after updateTransport(), here and after each later change of
    // position.
    editor.updateTransport();
    EXPECT_EQ(editor.mainPanel.getText(WidgetId::MusicTime).text, String(u"0:00 / 35:00"));
    EXPECT_DOUBLE_EQ(editor.mainPanel.getSlider(WidgetId::SeekMusic).value(), 0.0);

    editor.seekMusic(0.5);
    editor.updateTransport();
    // Half of 35:00 is 1050 s, which is 17 minutes and 30 seconds.
    EXPECT_EQ(editor.mainPanel.getText(WidgetId::MusicTime).text, String(u"17:30 / 35:00"));
    EXPECT_DOUBLE_EQ(editor.mainPanel.getSlider(WidgetId::SeekMusic).value(), 0.5);

    // The slider's end is the song's end: played from there, it stops at
    // once and is back at its start.
    editor.seekMusic(1.0);
    editor.updateTransport();
    EXPECT_EQ(editor.mainPanel.getText(WidgetId::MusicTime).text, String(u"35:00 / 35:00"));
    editor.playMusic();
    EXPECT_LT(renderUntilStopped(editor.song, 10), 10);
    EXPECT_FALSE(editor.song.isPlaying());
    EXPECT_EQ(editor.song.positionSeconds(), 0.0);
    editor.updateTransport();
    EXPECT_EQ(editor.mainPanel.getText(WidgetId::MusicTime).text, String(u"0:00 / 35:00"));
}

TEST_F(SilentSongTest, HitSoundsPlayOverItAndAreHeard)
{
    Editor editor;
    // 0.5 s at 120 beats a minute: 192 ticks.
    editor.score.measures[0]->notes.push_back(std::make_shared<sorv::PlayableNote>(192, 1, 1, 0, sorv::NoteType::Tap));
    // The note was put into the score by hand, so the layout has to be renewed before its
    // noteList, read below, can hold it.
    editor.relayout();
    editor.playMusic();
    float loudest = 0.0f;
    // The pass count only keeps a song that does not advance from looping forever. A position of
    // exactly 0.5 s still gets another pass.
    for (int pass = 0; pass < 1000 && editor.song.positionSeconds() <= 0.5; ++pass)
    {
        for (const float value : engine.sink->render(sorv::platform::audio::Mixer::PassFrames(engine.Rate)))
        {
            loudest = std::max(loudest, std::abs(value));
        }
        // Runs after the pass has been rendered, so the tap triggered by crossing 0.5 s is not in
        // any output measured so far. That is why loudest must still be 0 after the loop.
        editor.playHitSounds();
    }
    EXPECT_EQ(loudest, 0.0f) << "the song is silent";
    EXPECT_TRUE(editor.layout.noteList[0]->played);
    EXPECT_EQ(engine.voicesOf(u"tap"), 1u);
    // One more pass is needed before the voice started at the end of the loop reaches the output.
    for (const float value : engine.sink->render(sorv::platform::audio::Mixer::PassFrames(engine.Rate)))
    {
        loudest = std::max(loudest, std::abs(value));
    }
    EXPECT_GT(loudest, 0.01f) << "the tap is heard";
}

} // namespace
