// The sensors in the engine's start and frame, per state of their runtimes:
// exactly their start lines, then nothing in the frames.
#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantKinectV1.hpp"
#include "engine/window/ISorvantKinectV2.hpp"
#include "engine/window/ISorvantTobiiEyeX.hpp"

#include "tests/sensors/FakeKinectV1Runtime.hpp"
#include "tests/sensors/FakeKinectV2Runtime.hpp"
#include "tests/support/StringPrinter.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;
namespace dev = sorv::platform::devices;

namespace {

// A log line reduced to level and text, so that whole lists can be compared with ==.
struct LevelledLine
{
    LogLevel level;
    String text;
    friend bool operator==(const LevelledLine&, const LevelledLine&) = default;
};

// GoogleTest finds this through the type's namespace and prints readable text when a comparison
// fails.
void PrintTo(const LevelledLine& line, std::ostream* os)
{
    *os << int(line.level) << " " << ToUTF8(line.text);
}

std::vector<LevelledLine> SensorLines(const test::LogCapture& log)
{
    std::vector<LevelledLine> found;
    for (const test::LoggedLine& line : log.lines())
    {
        const std::string text = ToUTF8(line.text);
        // Other start lines of the engine are ignored, so they may change freely. A sensor line
        // naming neither word would slip through unseen.
        if (text.find("Kinect") != std::string::npos || text.find("Tobii") != std::string::npos)
        {
            found.push_back({line.level, line.text});
        }
    }
    return found;
}

TEST(SensorStart, EachRuntimeStateGivesExactlyItsStartLines)
{
    struct Case
    {
        const char* state;
        // Absent: no runtime made at all.
        std::optional<dev::RuntimeLoad> load;
        // Compared in order and in full, so an extra, missing or swapped line fails the case.
        std::vector<LevelledLine> lines;
    };
    // The usable line depends on the library alone: it is expected with no sensor attached,
    // although isAvailable() is still false below. With missing entry points, a Fail line precedes
    // each sensor's Info line.
    const Case cases[] = {
        {"absent",
         std::nullopt,
         {{LogLevel::Info, u"Kinect v1 は使用できません。"}, {LogLevel::Info, u"Kinect v2 は使用できません。"}}},
        {"library without a sensor",
         dev::RuntimeLoad::Loaded,
         {{LogLevel::Info, u"Kinect v1 を使用できます。"}, {LogLevel::Info, u"Kinect v2 を使用できます。"}}},
        {"entry points missing",
         dev::RuntimeLoad::EntryPointsMissing,
         {{LogLevel::Fail, u"Kinect v1: NuiGetSensorCount と NuiCreateSensorByIndex のロードに失敗しました。"},
          {LogLevel::Info, u"Kinect v1 は使用できません。"},
          {LogLevel::Fail, u"Kinect v2: GetDefaultKinectSensor のロードに失敗しました。"},
          {LogLevel::Info, u"Kinect v2 は使用できません。"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        test::FakeKinectV1Runtime::Script v1;
        v1.sensors = 0;
        test::FakeKinectV2Runtime::Script v2;
        v2.hasSensor = false;
        // Declared after v1 and v2, so the engine and the runtimes it owns go first, while the
        // scripts they refer to still exist.
        test::TestEngine t;
        t.useReal<ISorvantKinectV1>();
        t.useReal<ISorvantKinectV2>();
        if (c.load)
        {
            v1.load = *c.load;
            v2.load = *c.load;
            // The script is captured by reference, so calls made by the runtime inside the engine
            // can be read from v1 here.
            t.backends.kinectV1 = [&] { return std::make_unique<test::FakeKinectV1Runtime>(v1); };
            t.backends.kinectV2 = [&] { return std::make_unique<test::FakeKinectV2Runtime>(v2); };
        }
        ASSERT_TRUE(t.startWithWindow());
        EXPECT_EQ(SensorLines(t.log), c.lines);
        // The start may query the first Kinect's runtime, so the frames are checked against this
        // copy and not against an empty list.
        const std::vector<std::string> callsAtStart = v1.calls;
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE(t.frame());
        }
        EXPECT_EQ(SensorLines(t.log), c.lines) << "the frames say nothing";
        EXPECT_EQ(v1.calls, callsAtStart) << "the frames do not call the runtime";
        // Stricter than for the first Kinect: neither the start nor the frames may call this
        // runtime.
        EXPECT_TRUE(v2.calls.empty());
        EXPECT_FALSE(SorvantEngine::GetKinectV1()->hasNewColor());
        EXPECT_FALSE(SorvantEngine::GetKinectV2()->isAvailable());
    }
}

TEST(SensorStart, TheEyeTrackerIsNotLookedForAtTheStart)
{
    test::TestEngine t;
    int made = 0;
    t.backends.eyeTracker = [&]() -> std::unique_ptr<dev::EyeXClient>
    {
        ++made;
        // A null client stands for a machine without a tracker.
        return nullptr;
    };
    ASSERT_TRUE(t.startWithWindow());
    ASSERT_TRUE(t.frame());
    EXPECT_FALSE(SorvantEngine::GetTobiiEyeX()->isAvailable());
    EXPECT_FALSE(SorvantEngine::GetTobiiEyeX()->start());
    for (const LevelledLine& line : SensorLines(t.log))
    {
        EXPECT_EQ(ToUTF8(line.text).find("Tobii"), std::string::npos) << "no line for a tracker that is not there";
    }
    // Counts over the engine's start, the frame, isAvailable() and start() together; a second
    // attempt by any of them would give 2.
    EXPECT_EQ(made, 1);
}

// Uses the program's own backends instead of fakes, so it passes only on a machine where the
// libfreenect library can be loaded.
TEST(SensorStart, TheProgramRunsTheFirstKinectOnLibfreenectAndNothingElse)
{
    const ComponentBackends desktop = DesktopBackends();
    // Stops the test if the factory is empty, because the next check calls it.
    ASSERT_TRUE(desktop.kinectV1);
    EXPECT_EQ(desktop.kinectV1()->load(), dev::RuntimeLoad::Loaded) << "libfreenect.so.0.5 is installed";
    EXPECT_FALSE(desktop.kinectV2);
    EXPECT_FALSE(desktop.eyeTracker);
}

} // namespace
