/*
 * Checks how PenTablet opens a pen context, reports what is missing and turns packets into
 * pressure and angles. A FakePenTablet driven by m_script plays the driver: init() runs the start,
 * and each update() takes the queued packets and may retry a context that is not open. The tests
 * change the script between these calls and read state() and the captured log.
 */
#include "engine/window/PenTablet.hpp"

#include "tests/support/LogCapture.hpp"
#include "tests/window/FakeDevices.hpp"

#include <gtest/gtest.h>

using namespace sorv;
using test::FakePenTablet;

namespace {

class PenTabletTest : public ::testing::Test
{
protected:
    PenTablet& tablet()
    {
        // Built on first use, so a test can fill in the script beforehand; after a reset of
        // m_tablet the next call builds a new one.
        if (!m_tablet)
        {
            m_tablet = std::make_unique<PenTablet>(std::make_unique<FakePenTablet>(m_script));
        }
        return *m_tablet;
    }
    std::vector<String> lines() const
    {
        std::vector<String> texts;
        for (const test::LoggedLine& line : m_log.lines())
        {
            texts.push_back(line.text);
        }
        return texts;
    }

    test::LogCapture m_log;
    // Declared before m_tablet and so destroyed after it, because the fake goes on using this
    // script while the tablet closes.
    FakePenTablet::Script m_script;
    std::unique_ptr<PenTablet> m_tablet;
};

TEST_F(PenTabletTest, WithoutADriverTheOnlyTraceIsOneLine)
{
    m_script.loads = false;
    tablet().init(nullptr);
    // The flag reports a device change, but with no driver loaded it brings neither a retry nor a
    // second line.
    tablet().update(nullptr, true);
    EXPECT_EQ(lines(), std::vector<String>{u"libpen.so.1 が無いので、ペンタブは利用できません。"});
    EXPECT_FALSE(tablet().state().loaded);
}

TEST_F(PenTabletTest, TheStepsOfTheStartReportWhatIsMissing)
{
    struct Case
    {
        const char* what;
        void (*spoil)(FakePenTablet::Script&);
        std::vector<String> lines;
        bool opened;
    };
    // Missing pressure or orientation costs only that feature, and the context still opens;
    // without pressure the resolution line is left out as well. A missing or unopened context ends
    // the start with one line, and a failed queue ends it with none.
    const Case cases[] = {
        {"no default context",
         [](FakePenTablet::Script& s) { s.hasContext = false; },
         {u"ペンタブの筆圧・傾き機能は利用できません。"},
         false},
        {"context does not open",
         [](FakePenTablet::Script& s) { s.opens = false; },
         {u"ペンタブの筆圧・傾き機能は利用できません。"},
         false},
        {"no pressure",
         [](FakePenTablet::Script& s) { s.hasPressure = false; },
         {u"ペンタブは筆圧機能をサポートしていません。", u"libpen.so.1 をロードしました。ペンタブを利用できます。"},
         true},
        {"no orientation",
         [](FakePenTablet::Script& s) { s.hasOrientation = false; },
         {u"ペンタブは角度取得機能をサポートしていません。", u"libpen.so.1 をロードしました。ペンタブを利用できます。",
          u"ペンタブの筆圧分解能: 1024 レベル"},
         true},
        {"no queue: silent", [](FakePenTablet::Script& s) { s.queueSetUp = false; }, {}, false},
        {"everything",
         [](FakePenTablet::Script&) {},
         {u"libpen.so.1 をロードしました。ペンタブを利用できます。", u"ペンタブの筆圧分解能: 1024 レベル"},
         true},
    };
    for (const Case& c : cases)
    {
        m_log.clear();
        m_tablet.reset();
        // Also sets the opened and closed counts back to zero. The old tablet has to be gone by
        // now, or its closing would be counted in the new script.
        m_script = {};
        c.spoil(m_script);
        tablet().init(nullptr);
        EXPECT_EQ(lines(), c.lines) << c.what;
        EXPECT_EQ(tablet().state().opened, c.opened) << c.what;
        // Destroying the tablet is what closes its context, so the counts can be compared only
        // after this.
        m_tablet.reset();
        EXPECT_EQ(m_script.closed, m_script.opened) << c.what << ": every opened context is closed";
    }
}

TEST_F(PenTabletTest, PacketsGivePressureAndOrientationAndAnEmptyQueueZeroes)
{
    // The first three values are pressure, azimuth and altitude. Pressure is scaled by the top of
    // its range, so 512 of 1023 reads as about 0.5, while the angles are passed on as they come.
    m_script.packets = {{512, 900, 450, 0}};
    tablet().init(nullptr);
    tablet().update(nullptr, false);
    EXPECT_DOUBLE_EQ(tablet().state().pressure, 512.0 / 1023.0);
    EXPECT_EQ(tablet().state().azimuth, 900);
    EXPECT_EQ(tablet().state().altitude, 450);
    EXPECT_DOUBLE_EQ(tablet().state().azimuthMax, 3600.0);

    // The first update took the only packet, so this one finds the queue empty and must not keep
    // the old reading.
    tablet().update(nullptr, false);
    EXPECT_DOUBLE_EQ(tablet().state().pressure, 0.0);
    EXPECT_EQ(tablet().state().azimuth, 0);
}

TEST_F(PenTabletTest, AZeroPressureRangeGivesNoPressure)
{
    // With a maximum of 0 there is nothing to divide by, so the pressure must read 0 instead of
    // infinity or NaN.
    m_script.pressure = {0, 0};
    m_script.packets = {{300, 0, 0, 0}};
    tablet().init(nullptr);
    tablet().update(nullptr, false);
    EXPECT_DOUBLE_EQ(tablet().state().pressure, 0.0);
}

TEST_F(PenTabletTest, ADeviceChangeRetriesAContextThatDidNotOpen)
{
    m_script.opens = false;
    tablet().init(nullptr);
    m_script.opens = true;
    // The context could open now, but without a device change no new attempt is made.
    tablet().update(nullptr, false);
    EXPECT_FALSE(tablet().state().opened);
    tablet().update(nullptr, true);
    EXPECT_TRUE(tablet().state().opened);
}

TEST_F(PenTabletTest, TheDriversOwnDeviceChangeRetriesToo)
{
    m_script.hasContext = false;
    tablet().init(nullptr);
    m_script.hasContext = true;
    // The change comes from the driver's side this time, so the retry happens although update() is
    // passed false.
    m_script.deviceChange = true;
    tablet().update(nullptr, false);
    EXPECT_TRUE(tablet().state().opened);
}

} // namespace
