/*
 * Checks that objects made by ChartArena stay valid after the arena is gone and are destroyed
 * exactly once. The tests keep shared or weak pointers past the arena's scope, then fill another
 * arena so that memory given back too early would be overwritten before the values are read. The
 * rest covers release from several threads, alignment, objects larger than a block, and room
 * reserved in advance.
 */
#include "app/chart/ChartArena.hpp"

#include "tests/chart/ChartTestSupport.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

using namespace sorv;
using namespace sorv::test;

namespace {

// Enough notes to fill several of the arena's blocks, so that a block handed
// back too early would be taken again and overwritten.
constexpr int FillerNotes = 5000;

void FillAnotherArena()
{
    ChartArena other;
    Array<std::shared_ptr<PlayableNote>> filler;
    for (int i = 0; i < FillerNotes; ++i)
    {
        // These values differ from those of the notes under test, so a reused block shows up as a
        // wrong field. The notes are held until the function returns, which keeps their blocks
        // from being recycled among themselves.
        filler.push_back(other.make<PlayableNote>(0.5, 4, 4, 9, NoteType::Tap));
    }
}

// Adds one to a shared counter on destruction. The counter is held by reference and must outlive
// the objects; it is atomic because destructors run on several threads.
struct Counted
{
    explicit Counted(std::atomic<int>& destroyed_) : destroyed(destroyed_) {}
    ~Counted() { destroyed.fetch_add(1); }
    std::atomic<int>& destroyed;
};

} // namespace

TEST(ChartArena, ObjectsOutliveTheArenaAndKeepTheirMemory)
{
    std::shared_ptr<PlayableNote> kept;
    std::weak_ptr<Note> watched;
    {
        ChartArena arena;
        kept = arena.make<PlayableNote>(0.25, 1, 2, 3, NoteType::Long);
        // This pointer ends with the scope, so just the weak one remains and the note itself is
        // destroyed while its control block is still needed.
        const auto tempo = arena.make<ChangeTempo>(96, 150.0);
        watched = tempo;
    }
    FillAnotherArena();
    EXPECT_EQ(kept->position, 0.25);
    EXPECT_EQ(kept->startLane, 1);
    EXPECT_EQ(kept->endLane, 2);
    EXPECT_EQ(kept->channel, 3);
    EXPECT_EQ(kept->type, NoteType::Long);
    // The control block of a note gone stays readable while a weak pointer
    // holds it.
    EXPECT_TRUE(watched.expired());
}

TEST(ChartArena, NotesAndMeasuresOutliveTheScoreThatReadThem)
{
    std::shared_ptr<Measure> measure;
    std::shared_ptr<Note> note;
    {
        const Score score = ReadChart({u"#MEASURE 250,3/4", u"#0,250:0004:3:5"});
        measure = score.measures[250];
        note = measure->notes.at(0);
    }
    FillAnotherArena();
    // Reads into the same measure number as before, so anything shared between the two charts
    // would change the older measure's notes.
    const Score other = ReadChart({u"#0,250:1111", u"#1,250:5555"});
    ASSERT_EQ(other.measures[250]->notes.size(), 8u);
    EXPECT_EQ(measure->rhythm->toString(), u"3/4");
    ASSERT_EQ(measure->notes.size(), 1u);
    EXPECT_EQ(measure->notes[0], note);
    // Slot 3 of the 4 in \"0004\" lies at 3/4 of the measure. A 3/4 measure has 576 ticks, which
    // gives tick 432.
    EXPECT_EQ(Record(note), (NoteRecord{false, 432, 4, 0, 2, 4, 0}));
}

TEST(ChartArena, EveryObjectIsDestroyedOnceWhicheverGoesLast)
{
    constexpr int count = 20000;
    constexpr int threads = 4;
    for (const bool arenaGoesFirst : {true, false})
    {
        std::atomic<int> destroyed{0};
        // Declared outside the arena's scope, so in the first round the objects are still held
        // when the arena goes.
        std::array<Array<std::shared_ptr<Counted>>, threads> shares;
        {
            ChartArena arena;
            for (int i = 0; i < count; ++i)
            {
                shares[i % threads].push_back(arena.make<Counted>(destroyed));
            }
            // In the second round the objects go while the arena still lives. The shares are then
            // empty, and the threads below must add nothing more to the count.
            if (!arenaGoesFirst)
            {
                for (auto& share : shares)
                {
                    share.clear();
                }
                EXPECT_EQ(destroyed.load(), count);
            }
        }
        // The last releases race on several threads.
        Array<std::thread> releasing;
        for (auto& share : shares)
        {
            // Each thread clears its own share of 5000, so what they contend for is the counter
            // and whatever the arena's objects have in common. Dealing objects out in turn puts
            // neighbours in memory on different threads.
            releasing.emplace_back([&share] { share.clear(); });
        }
        for (std::thread& thread : releasing)
        {
            // Joined before the count is read and before the shares and the counter leave scope.
            thread.join();
        }
        EXPECT_EQ(destroyed.load(), count) << (arenaGoesFirst ? "arena first" : "objects first");
    }
}

TEST(ChartArena, ObjectsOfEverySizeAreAlignedAndApart)
{
    struct alignas(16) Wide
    {
        long double value;
    };
    using Small = std::array<char, 3>;
    using Huge = std::array<char, 200000>; // beyond one block
    ChartArena arena;
    // Three bytes go in ahead of the aligned type, so its address has to be rounded up by the
    // arena and does not follow from equal sizes.
    const auto small = arena.make<Small>(Small{'a', 'b', 'c'});
    const auto wide = arena.make<Wide>(Wide{1.5L});
    const auto huge = arena.make<Huge>();
    // Writing the full 200000 bytes makes an overlap with the objects made before or after it
    // visible.
    huge->fill('h');
    const auto after = arena.make<Small>(Small{'x', 'y', 'z'});
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % alignof(Wide), 0u);
    EXPECT_EQ(*small, (Small{'a', 'b', 'c'}));
    EXPECT_EQ(wide->value, 1.5L);
    EXPECT_EQ(huge->front(), 'h');
    EXPECT_EQ(huge->back(), 'h');
    EXPECT_EQ(*after, (Small{'x', 'y', 'z'}));
}

// Room reserved is there for as many objects as it was reserved for, within
// one block or beyond a block's size, and objects made before stay intact.
TEST(ChartArena, ReservedRoomHoldsTheObjectsItWasReservedFor)
{
    using Object = std::array<char, 112>;
    // At 256 bytes an object these ask for 256, 102400 and 512000 bytes. An Object takes 112 of
    // its 256, which leaves 144 for the control block and padding.
    for (const std::size_t count : {std::size_t{1}, std::size_t{400}, std::size_t{2000}})
    {
        ChartArena arena;
        const auto before = arena.make<Object>();
        before->fill('b');
        arena.reserve(count * 256);
        ASSERT_TRUE(arena.hasRoom(count * 256)) << count;
        Array<std::shared_ptr<Object>> made;
        for (std::size_t i = 0; i < count; ++i)
        {
            // Room for one more must be left before every make, up to the last one the reservation
            // covers.
            ASSERT_TRUE(arena.hasRoom(256)) << count << " at " << i;
            made.push_back(arena.make<Object>());
            made.back()->fill(static_cast<char>('0' + i % 10));
        }
        // Read back after the last object is made, so that a later one written over an earlier one
        // is noticed. The digit changes from one object to the next: object 13 holds '3'.
        for (std::size_t i = 0; i < count; ++i)
        {
            EXPECT_EQ(made[i]->front(), static_cast<char>('0' + i % 10));
            EXPECT_EQ(made[i]->back(), static_cast<char>('0' + i % 10));
        }
        EXPECT_EQ(before->back(), 'b');
    }
}
