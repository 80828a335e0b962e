/*
 * Runs groups of effect elements on a clock that the tests move by hand, and checks what the
 * elements were told and when they were destroyed. updateAfter advances m_now and updates one
 * group; CEffect turns the clock's microseconds into seconds for the elements, which write their
 * calls and their destruction into a shared Journal that the assertions read. A new group's first
 * update only sets its starting point, so tests that expect time to pass from the start call
 * update once before adding elements. Times are compared exactly, which works because the steps
 * come back as the same doubles.
 */
#include "engine/graphics/CEffect.hpp"

#include "tests/support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace sorv;

namespace {

// What the elements of a test were told, in order.
struct Journal
{
    struct Call
    {
        int element;
        double t;
    };
    std::vector<Call> calls;
    std::vector<int> destroyed;

    // For release and clear, where the tests leave open which element of a group goes first.
    std::vector<int> destroyedInAnyOrder() const
    {
        std::vector<int> sorted = destroyed;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    // In call order, including the call that the element answered with false; empty if it was not
    // called.
    std::vector<double> timesOf(int element) const
    {
        std::vector<double> times;
        for (const Call& call : calls)
        {
            if (call.element == element)
            {
                times.push_back(call.t);
            }
        }
        return times;
    }
};

class RecordingElement final : public EffectElement
{
public:
    // Finishes on its first call at or after finishAt seconds.
    RecordingElement(Journal& journal, int name, double finishAt = 1e9)
        : m_journal(journal), m_name(name), m_finishAt(finishAt)
    {
    }
    ~RecordingElement() override { m_journal.destroyed.push_back(m_name); }
    bool update(double t) override
    {
        // Recorded before the answer, so the finishing call shows in the journal as well.
        m_journal.calls.push_back({m_name, t});
        return t < m_finishAt;
    }

private:
    Journal& m_journal;
    int m_name;
    // The default of 1e9 lies far beyond the ten seconds after which a group retires its elements,
    // so such an element does not end by itself.
    double m_finishAt;
};

class EffectTest : public ::testing::Test
{
protected:
    // init makes the null group, id 0. Without it nothing can be added, so a failure here ends the
    // test before its body.
    void SetUp() override { ASSERT_TRUE(m_effects.init()); }

    // The clock moves on by the seconds, then the group is updated.
    void updateAfter(uint32 id, double seconds)
    {
        // Rounded rather than cut, so a product that lands just below a whole number does not lose
        // a microsecond.
        m_now += static_cast<uint64>(std::llround(seconds * 1'000'000.0));
        m_effects.update(id);
    }
    void add(uint32 id, int name, double finishAt = 1e9)
    {
        m_effects.add(id, std::make_unique<RecordingElement>(m_journal, name, finishAt));
    }

    // Declared first: the elements still write to it when the component goes.
    Journal m_journal;
    // Far from the clock's origin, as a machine's monotonic clock is.
    uint64 m_now = 5'000'000'000'000;
    // The lambda reads m_now anew at each call, so changing the member is enough to move the
    // component's clock.
    CEffect m_effects{[this] { return m_now; }};
};

TEST_F(EffectTest, IdsCountUpAndReleasedGroupsGoWithTheirElements)
{
    const uint32 first = m_effects.create();
    const uint32 second = m_effects.create();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    add(first, 1);
    add(first, 2);
    EXPECT_EQ(m_effects.count(first), 2);
    m_effects.release(first);
    EXPECT_EQ(m_journal.destroyedInAnyOrder(), (std::vector<int>{1, 2}));
    EXPECT_EQ(m_effects.count(first), 0) << "a released id reads the null group";
    // 3 rather than 1: a released id is not handed out again, so an old id cannot reach a newer
    // group.
    EXPECT_EQ(m_effects.create(), 3u);

    m_effects.release(0);
    add(0, 3);
    EXPECT_EQ(m_effects.count(0), 1) << "the null group stays and works";
}

TEST_F(EffectTest, AnElementIsCalledWithItsTimeUntilItAnswersFalse)
{
    const uint32 id = m_effects.create();
    m_effects.update(id);
    add(id, 1, 0.5);
    add(id, 2);
    updateAfter(id, 0.25);
    updateAfter(id, 0.25);
    // Element 1 answers true at 0.25 and false at 0.5, since 0.5 < 0.5 does not hold. Both calls
    // are recorded, and it is gone before the third update.
    EXPECT_EQ(m_journal.timesOf(1), (std::vector<double>{0.25, 0.5}));
    EXPECT_EQ(m_journal.destroyed, (std::vector<int>{1})) << "removed in the update that answered false";
    EXPECT_EQ(m_effects.count(id), 1);
    updateAfter(id, 0.25);
    EXPECT_EQ(m_journal.timesOf(2), (std::vector<double>{0.25, 0.5, 0.75}));
}

TEST_F(EffectTest, ElementsAreRetiredPastTenSecondsWithoutALastCall)
{
    const uint32 id = m_effects.create();
    m_effects.update(id);
    add(id, 1);
    updateAfter(id, 10.0);
    EXPECT_EQ(m_journal.timesOf(1), (std::vector<double>{10.0})) << "10 seconds exactly is still called";
    // One microsecond more makes 10.000001 seconds, past the limit. The element is removed before
    // being called, so its list of times stays at one entry.
    updateAfter(id, 0.000001);
    EXPECT_EQ(m_journal.timesOf(1).size(), 1u);
    EXPECT_EQ(m_effects.count(id), 0);
}

TEST_F(EffectTest, RemovalKeepsTheOrderOfTheOthers)
{
    const uint32 id = m_effects.create();
    m_effects.update(id);
    add(id, 1);
    // Two neighbours finish in the same update, which would expose a loop that skips the element
    // after a removed one.
    add(id, 2, 0.1);
    add(id, 3, 0.1);
    add(id, 4);
    updateAfter(id, 0.1);
    m_journal.calls.clear();
    updateAfter(id, 0.1);
    ASSERT_EQ(m_journal.calls.size(), 2u);
    EXPECT_EQ(m_journal.calls[0].element, 1);
    EXPECT_EQ(m_journal.calls[1].element, 4);
}

TEST_F(EffectTest, TheFirstUpdateOfANewGroupRunsItsElementsWithNoTimePassed)
{
    const uint32 id = m_effects.create();
    add(id, 1);
    updateAfter(id, 3.0);
    EXPECT_EQ(m_journal.timesOf(1), (std::vector<double>{0.0})) << "not the time since the clock's origin";
    EXPECT_EQ(m_effects.count(id), 1);
    updateAfter(id, 1.0);
    EXPECT_EQ(m_journal.timesOf(1), (std::vector<double>{0.0, 1.0}));
}

TEST_F(EffectTest, APausedGroupStandsStillAndTakesNoElements)
{
    const uint32 id = m_effects.create();
    m_effects.update(id);
    add(id, 1);
    updateAfter(id, 1.0);
    m_effects.pause(id);
    EXPECT_TRUE(m_effects.isPaused(id));
    add(id, 2);
    EXPECT_EQ(m_effects.count(id), 1);
    EXPECT_EQ(m_journal.destroyed, (std::vector<int>{2})) << "the element offered is destroyed";
    updateAfter(id, 2.0);
    updateAfter(id, 2.0);
    m_effects.resume(id);
    EXPECT_FALSE(m_effects.isPaused(id));
    updateAfter(id, 0.5);
    // 1.0 comes from before the pause. The two paused updates still call the element but repeat
    // 1.0, and the four seconds are dropped; they also keep the starting point current, so the 0.5
    // after resuming counts in full.
    EXPECT_EQ(m_journal.timesOf(1), (std::vector<double>{1.0, 1.0, 1.0, 1.5})) << "paused updates measure nothing";
}

TEST_F(EffectTest, AfterAPauseWithoutUpdatesTheFirstUpdateMeasuresNothing)
{
    const uint32 id = m_effects.create();
    m_effects.update(id);
    add(id, 1);
    updateAfter(id, 1.0);
    m_effects.pause(id);
    // A minute passes with no update. If it counted, the element would be past ten seconds and
    // retired instead of called.
    m_now += 60'000'000;
    m_effects.resume(id);
    updateAfter(id, 0.5);
    updateAfter(id, 0.5);
    // Unlike after paused updates, the first 0.5 after resuming is not counted: that update
    // repeats 1.0 and sets a new starting point, and the next one gives 1.5.
    EXPECT_EQ(m_journal.timesOf(1), (std::vector<double>{1.0, 1.0, 1.5}));
}

TEST_F(EffectTest, TheSpeedScalesTheGroupsClock)
{
    struct Case
    {
        const char* what;
        double speed;
        std::vector<double> times; // after 2 s and after 3.5 s more
        int countAfter;
    };
    // The real steps are 2 s and 3.5 s. At double speed they give 4 and then 11, past the limit,
    // so there is one call and no element left. At half speed they give 1 and 2.75. At -1 the time
    // is below zero, so the element waits uncalled without being retired.
    const Case cases[] = {
        {"double speed: retired after 5 s", 2.0, {4.0}, 0},
        {"speed 0 never advances", 0.0, {0.0, 0.0}, 1},
        {"a negative speed keeps the element, uncalled", -1.0, {}, 1},
        {"half speed", 0.5, {1.0, 2.75}, 1},
    };
    for (const Case& c : cases)
    {
        // Assigning empties the journal in place, so the references held by elements of earlier
        // cases stay valid. Those elements live on in their groups, which are not updated again.
        m_journal = {};
        const uint32 id = m_effects.create();
        m_effects.setSpeed(id, c.speed);
        EXPECT_EQ(m_effects.getSpeed(id), c.speed) << c.what;
        m_effects.update(id);
        add(id, 1);
        updateAfter(id, 2.0);
        updateAfter(id, 3.5);
        EXPECT_EQ(m_journal.timesOf(1), c.times) << c.what;
        EXPECT_EQ(m_effects.count(id), c.countAfter) << c.what;
    }
}

TEST_F(EffectTest, AHugeOrNaNSpeedIsClamped)
{
    const uint32 id = m_effects.create();
    EXPECT_EQ(m_effects.getSpeed(id), 1.0);
    // NaN becomes 0, which stops the group, while infinite or huge speeds end at the limit of
    // their sign.
    m_effects.setSpeed(id, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(m_effects.getSpeed(id), 0.0);
    m_effects.setSpeed(id, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(m_effects.getSpeed(id), -EffectData::MaxSpeed);
    m_effects.setSpeed(id, 1e300);
    EXPECT_EQ(m_effects.getSpeed(id), EffectData::MaxSpeed);

    m_effects.update(id);
    add(id, 1);
    m_now += 5;
    m_effects.update(id);
    EXPECT_EQ(m_journal.timesOf(1), (std::vector<double>{5.0})) << "5 microseconds at a million times";
    // About 1.8e19 microseconds times a million is roughly 1.8e25, more than 64 bits can count.
    // Wrapped, it might look like a short time and keep the element.
    m_now = std::numeric_limits<uint64>::max();
    m_effects.update(id);
    EXPECT_EQ(m_effects.count(id), 0) << "an elapsed time beyond every count retires, never wraps";
}

TEST_F(EffectTest, ClearDestroysTheElementsAndKeepsTheGroup)
{
    const uint32 id = m_effects.create();
    add(id, 1);
    add(id, 2);
    m_effects.clear(id);
    EXPECT_EQ(m_journal.destroyedInAnyOrder(), (std::vector<int>{1, 2}));
    add(id, 3);
    EXPECT_EQ(m_effects.count(id), 1);
    m_effects.add(id, nullptr);
    EXPECT_EQ(m_effects.count(id), 1) << "an empty element is not taken";
}

// An element that starts another in its own group while it is being run.
class SpawningElement final : public EffectElement
{
public:
    SpawningElement(CEffect& effects, uint32 id, Journal& journal) : m_effects(effects), m_id(id), m_journal(journal) {}
    bool update(double) override
    {
        // 64 additions are enough to make a growing container move its storage while the group is
        // being walked, and the element doing it must survive until it returns.
        for (int i = 0; i < 64; ++i)
        {
            m_effects.add(m_id, std::make_unique<RecordingElement>(m_journal, 100 + i));
        }
        return false;
    }

private:
    CEffect& m_effects;
    uint32 m_id;
    Journal& m_journal;
};

TEST_F(EffectTest, ElementsAddedDuringAnUpdateWaitForTheNextOne)
{
    const uint32 id = m_effects.create();
    m_effects.update(id);
    m_effects.add(id, std::make_unique<SpawningElement>(m_effects, id, m_journal));
    add(id, 1);
    updateAfter(id, 0.5);
    EXPECT_EQ(m_journal.timesOf(1), (std::vector<double>{0.5}));
    EXPECT_TRUE(m_journal.timesOf(100).empty());
    // 64 spawned elements and element 1; the spawner answered false and is gone.
    EXPECT_EQ(m_effects.count(id), 65);
    updateAfter(id, 0.5);
    // Its first time is 0.5, counted from the update that added it, and there is only one call, so
    // it was not run in that update.
    EXPECT_EQ(m_journal.timesOf(100), (std::vector<double>{0.5}));
}

// Uses no fixture, because EffectTest calls init before each test. Even the null group is missing
// here, so an added element is destroyed at once and the queries answer 0 and false.
TEST(EffectComponentTest, BeforeInitThereIsNoGroupAndNothingHappens)
{
    Journal journal;
    CEffect effects{[] { return uint64(0); }};
    effects.add(0, std::make_unique<RecordingElement>(journal, 1));
    EXPECT_EQ(journal.destroyed, (std::vector<int>{1}));
    EXPECT_EQ(effects.count(0), 0);
    EXPECT_FALSE(effects.isPaused(0));
    effects.update(0);
}

} // namespace
