// The hit sounds of the notes the song passes: one-shot voices of the
// registered assets counted on the manual sink, and the resumed pass held
// against a scan of the whole list.
#include "app/editor/Editor.hpp"
#include "app/editor/HitSounds.hpp"
#include "tests/editor/PlaybackEngine.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using fumenta::Editor;
using sorv::PlayableNote;

namespace {

// Checks which notes sound as the song position moves past them, and that each is marked as
// played. In the fixture, place puts notes into the measures, relayout builds the note list from
// them, and frameAt moves the song and runs one pass; a note placed without a relayout would not
// be in that list. Voices are running totals, so a test compares totals or their differences. The
// HitSoundPass tests do without the audio engine and call the pass and the name lookup directly.
class HitSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a running engine no voice could be counted, so the setup stops here before the
        // editor is made.
        ASSERT_TRUE(engine.started);
        editor = std::make_unique<Editor>();
        // The song is 12 seconds long; the seeks below divide by this length.
        editor->score.songPath = engine.writeSong("song.wav", 12.0);
        editor->loadSong();
    }
    // At 120 beats a minute a tick lasts 1/384 s.
    void place(sorv::int32 tick, sorv::int32 type, sorv::int32 lane = 1)
    {
        // The tick counts from the start of the chart and assumes whole measures of 768 ticks:
        // 1920 becomes tick 384 of measure 2, which is 5 s.
        const sorv::int32 measure = tick / 768;
        editor->score.measures[measure]->notes.push_back(
            std::make_shared<PlayableNote>(tick % 768, lane, lane, 0, type));
    }
    // Stands for one frame of the editor. The position is set directly, so the song does not have
    // to be playing.
    void frameAt(double seconds)
    {
        editor->song.setPositionSeconds(seconds);
        editor->playHitSounds();
    }
    struct Voices
    {
        std::size_t tap, flick, slide;
        friend bool operator==(const Voices&, const Voices&) = default;
    };
    static Voices voices()
    {
        using E = sorv::test::PlaybackEngine;
        return {E::voicesOf(u"tap"), E::voicesOf(u"flick"), E::voicesOf(u"slide")};
    }
    std::vector<bool> playedFlags() const
    {
        std::vector<bool> flags;
        for (const auto& note : editor->layout.noteList)
        {
            flags.push_back(note->played);
        }
        return flags;
    }

    // Declared before the editor and therefore destroyed after it, so the engine outlives the
    // editor that uses it.
    sorv::test::PlaybackEngine engine;
    std::unique_ptr<Editor> editor;
};

TEST_F(HitSoundTest, EachTypeSoundsItsAssetAndOtherTypesAreMarkedSilently)
{
    const struct
    {
        sorv::int32 type;
        Voices voices;
    } cases[] = {
        {sorv::NoteType::FlickLeft, {0, 1, 0}},
        {sorv::NoteType::Tap, {1, 0, 0}},
        {sorv::NoteType::FlickRight, {0, 1, 0}},
        {sorv::NoteType::Long, {1, 0, 0}},
        {sorv::NoteType::Slide, {0, 0, 1}},
        {0, {0, 0, 0}},
        {6, {0, 0, 0}},
        {-1, {0, 0, 0}},
    };
    sorv::int32 tick = 192;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        // The totals include the cases before this one, so only the difference belongs to the new
        // note.
        const Voices before = voices();
        place(tick, c.type);
        editor->relayout();
        // A hundredth of a second past the note: tick 192 is at 0.5 s, so the first frame is at
        // 0.51 s.
        frameAt(tick / 384.0 + 0.01);
        const Voices after = voices();
        EXPECT_EQ((Voices{after.tap - before.tap, after.flick - before.flick, after.slide - before.slide}), c.voices);
        // The types 0, 6 and -1 make no sound but are marked too. The earlier notes are in the
        // list as well and must keep their marks through the relayout.
        EXPECT_EQ(playedFlags(), std::vector<bool>(editor->layout.noteList.size(), true));
        tick += 192;
    }
}

TEST_F(HitSoundTest, NotesWithinOneFrameSoundTogetherAndOnlyOnce)
{
    place(384, sorv::NoteType::Tap);      // 1.00 s
    place(388, sorv::NoteType::Slide, 2); // 1.01 s
    place(768, sorv::NoteType::Tap);      // 2 s, later
    editor->relayout();
    frameAt(0.99);
    EXPECT_EQ(voices(), (Voices{0, 0, 0}));
    frameAt(1.02);
    EXPECT_EQ(voices(), (Voices{1, 0, 1}));
    frameAt(1.5);
    EXPECT_EQ(voices(), (Voices{1, 0, 1}));
    EXPECT_EQ(playedFlags(), (std::vector<bool>{true, true, false}));
    // Exactly at a note's time it has not been passed yet.
    frameAt(2.0);
    EXPECT_EQ(voices(), (Voices{1, 0, 1}));
}

TEST_F(HitSoundTest, ANotePlacedBeforeThePausedPositionSoundsAtOnce)
{
    place(384, sorv::NoteType::Tap);
    editor->relayout();
    frameAt(10.0);
    EXPECT_EQ(voices(), (Voices{1, 0, 0}));
    // An edit: a slide at 5 s.
    place(1920, sorv::NoteType::Slide);
    editor->relayout();
    // The position stays at 10 s, so the pass has to find a new note that lies behind the point it
    // had already reached.
    editor->playHitSounds();
    EXPECT_EQ(voices(), (Voices{1, 0, 1}));
    EXPECT_FALSE(editor->song.isPlaying());
}

TEST_F(HitSoundTest, ASeekSilencesTheNotesBeforeItAndASeekBackLetsThemSoundAgain)
{
    for (sorv::int32 beat = 1; beat <= 8; ++beat)
    {
        place(beat * 192, sorv::NoteType::Tap); // every half second
    }
    editor->relayout();
    // seekMusic takes a fraction of the song: 3.0 / 12.0 is 3 s.
    editor->seekMusic(3.0 / 12.0);
    editor->playHitSounds();
    EXPECT_EQ(voices(), (Voices{0, 0, 0}));
    // The five notes from 0.5 s to 2.5 s are marked without a sound. The sixth lies exactly at 3 s
    // and is not passed yet.
    EXPECT_EQ(playedFlags(), (std::vector<bool>{true, true, true, true, true, false, false, false}));
    // Back to 1.2 s, then on to 1.6 s: the note at 1.5 s sounds again.
    editor->seekMusic(1.2 / 12.0);
    editor->playHitSounds();
    EXPECT_EQ(voices(), (Voices{0, 0, 0}));
    frameAt(1.6);
    EXPECT_EQ(voices(), (Voices{1, 0, 0}));
    // The seek back also cleared the marks of the notes at 2 s and 2.5 s, so they can sound again
    // when reached.
    EXPECT_EQ(playedFlags(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
}

// Random frames, seeks, edits and relayouts: the resumed pass sounds
// exactly the notes a scan of the whole list would, frame by frame.
TEST(HitSoundPass, ResumingGivesTheFullScansResults)
{
    Editor editor;
    // The fixed seed repeats the same sequence on each run, so a failing frame number can be
    // reproduced.
    std::mt19937 random(26);
    // Eight measures of 2 s each make 16 s, the same range the random seeks cover.
    std::uniform_int_distribution<int> tickOf(0, 768 * 8 - 1);
    for (int i = 0; i < 60; ++i)
    {
        const int tick = tickOf(random);
        editor.score.measures[tick / 768]->notes.push_back(
            std::make_shared<PlayableNote>(tick % 768, 0, i % 5, 0, 1 + i % 5));
    }
    editor.relayout();
    // Kept across all frames: the state from which the pass resumes, and which seeks, edits and
    // relayouts must not make stale.
    fumenta::HitSoundCursor cursor;
    double position = 0.0;
    std::uniform_real_distribution<double> step(0.0, 0.3);
    std::uniform_int_distribution<int> action(0, 9);
    for (int frame = 0; frame < 3000; ++frame)
    {
        switch (action(random))
        {
        case 0: // a seek anywhere
            position = std::uniform_real_distribution<double>(0.0, 16.0)(random);
            editor.markPlayedBefore(position);
            break;
        case 1: // an edit anywhere
        {
            const int tick = tickOf(random);
            editor.putNote(editor.score.measures[tick / 768]->notes, tick % 768, frame % 5, 2, std::nullopt);
            editor.relayout();
            break;
        }
        case 2: // the song ended
            // The position jumps back without markPlayedBefore, so notes already played keep their
            // marks and the cursor meets a position smaller than the last.
            position = 0.0;
            break;
        default:
            position += step(random);
        }
        // Collected before the pass runs, because the pass sets the played marks that this scan
        // reads.
        std::vector<const PlayableNote*> expected;
        for (const auto& note : editor.layout.noteList)
        {
            if (!note->played && note->time - position < 0)
            {
                expected.push_back(note.get());
            }
        }
        std::vector<const PlayableNote*> sounded;
        fumenta::PlayPassedNotes(editor.layout.noteList, editor.layout.passes, position, cursor,
                                 [&](const PlayableNote& note) { sounded.push_back(&note); });
        // Compares the notes themselves and their order, so a note that is skipped, repeated or
        // out of turn fails at its frame.
        ASSERT_EQ(sounded, expected) << "frame " << frame;
        for (const PlayableNote* note : expected)
        {
            ASSERT_TRUE(note->played);
        }
    }
}

TEST(HitSoundPass, NoteTypesNameTheirHitSounds)
{
    const std::pair<sorv::int32, const char16_t*> cases[] = {
        {1, u"flick"}, {2, u"tap"}, {3, u"flick"}, {4, u"tap"}, {5, u"slide"}, {0, nullptr}, {6, nullptr},
    };
    for (const auto& [type, name] : cases)
    {
        const char16_t* named = fumenta::HitSoundName(type);
        // Compared as strings, since comparing the pointers would compare addresses; "-" stands
        // for a type without a sound.
        EXPECT_EQ(named ? sorv::String(named) : sorv::String(u"-"), name ? sorv::String(name) : sorv::String(u"-"))
            << type;
    }
}

} // namespace
