/*
 * Drives CKinectV2 through a scripted runtime, so no device is needed. A test puts frames,
 * failures and availability into the shared script; start() and update() draw on them, and the
 * runtime records its calls and live objects there for the checks. The script outlives each sensor
 * and may be changed between calls, but whatever start() must meet has to be set before it.
 * Results are read back through the sensor's getters, the captured log and the script's counters.
 */
#include "engine/graphics/DynamicTexture.hpp"
#include "engine/sensors/CKinectV2.hpp"

#include "tests/sensors/FakeKinectV2Runtime.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/StringPrinter.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace sorv;
namespace dev = sorv::platform::devices;
using test::FakeKinectV2Runtime;
using Source = dev::KinectV2Source;

namespace {

class KinectV2Test : public ::testing::Test
{
protected:
    // Builds the sensor on the first use after the fixture starts or after destroy(), so a test
    // can still change the script before init() runs. Later calls return the same object and keep
    // its state.
    CKinectV2& kinect()
    {
        if (!m_kinect)
        {
            m_kinect = std::make_unique<CKinectV2>(std::make_unique<FakeKinectV2Runtime>(script));
            m_kinect->init();
            // Lines logged by init() are dropped here, so lines() holds only what later operations
            // log.
            log.clear();
        }
        return *m_kinect;
    }
    // Gives up the sensor now rather than at the end of the test, so its releases can be counted;
    // the next kinect() builds a fresh one on the current script.
    void destroy() { m_kinect.reset(); }
    std::vector<String> lines() const
    {
        std::vector<String> texts;
        for (const test::LoggedLine& line : log.lines())
        {
            texts.push_back(line.text);
        }
        return texts;
    }
    std::vector<std::string> pauses() const
    {
        std::vector<std::string> found;
        for (const std::string& call : script.calls)
        {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test: "pause 4 on" is kept, "open" is not.
            if (call.rfind("pause", 0) == 0)
            {
                found.push_back(call);
            }
        }
        return found;
    }
    // The order follows the bits of start() and the source numbers in the pause calls: with 0x8,
    // bit 3, only index 3 is true.
    std::array<bool, 6> enabled()
    {
        CKinectV2& k = kinect();
        return {k.isColorEnabled(), k.isDepthEnabled(),    k.isBodyIndexEnabled(),
                k.isBodyEnabled(),  k.isInfraredEnabled(), k.isAudioEnabled()};
    }

    test::LogCapture log;
    FakeKinectV2Runtime::Script script;

private:
    // Declared after log and script, so it is destroyed before them; the runtime it owns still
    // uses the script while it gives its objects back.
    std::unique_ptr<CKinectV2> m_kinect;
};

TEST_F(KinectV2Test, AFreshStartRunsTheStreamsAskedForAndPausesTheRest)
{
    ASSERT_TRUE(kinect().start(0x8));
    EXPECT_EQ(pauses(),
              (std::vector<std::string>{"pause 0 on", "pause 1 on", "pause 2 on", "pause 4 on", "pause 5 on"}));
    EXPECT_EQ(enabled(), (std::array<bool, 6>{false, false, false, true, false, false}));
    EXPECT_EQ(lines(), std::vector<String>{u"Kinect v2 センサーを使用できます。"});
}

TEST_F(KinectV2Test, StartOnAnOpenSensorEnablesBodiesAndPausesTheOtherFive)
{
    // 0x3F sets all six bits, so every stream runs and no pause call is expected.
    ASSERT_TRUE(kinect().start(0x3F));
    EXPECT_TRUE(pauses().empty());
    // Forgets the calls of the first start, so the pauses and the count of "open" below belong to
    // the second one alone.
    script.calls.clear();
    ASSERT_TRUE(kinect().start(0x8));
    EXPECT_EQ(pauses(),
              (std::vector<std::string>{"pause 0 on", "pause 1 on", "pause 2 on", "pause 4 on", "pause 5 on"}));
    EXPECT_EQ(enabled(), (std::array<bool, 6>{false, false, false, true, false, false}));
    EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "open"), 0) << "not opened twice";
}

// A setter compares the wanted state with the current one first, calls the runtime only on a
// difference, and takes on the new state only if that call succeeds.
TEST_F(KinectV2Test, AStreamSetToItsStateCallsNothingAndAFailedPauseKeepsTheState)
{
    EXPECT_FALSE(kinect().setColorEnabled(true)) << "no reader yet";
    ASSERT_TRUE(kinect().start(0x3F));
    script.calls.clear();
    EXPECT_TRUE(kinect().setColorEnabled(true));
    EXPECT_TRUE(kinect().setAudioEnabled(true));
    EXPECT_TRUE(pauses().empty());
    EXPECT_TRUE(kinect().setInfraredEnabled(false));
    EXPECT_EQ(pauses(), std::vector<std::string>{"pause 4 on"});
    // From here the runtime refuses pause calls, so a setter can succeed only by making none.
    script.pauses = false;
    EXPECT_FALSE(kinect().setDepthEnabled(false));
    EXPECT_TRUE(kinect().isDepthEnabled());
    EXPECT_TRUE(kinect().setInfraredEnabled(false)) << "already paused: no call to fail";
}

TEST_F(KinectV2Test, FramesOfTheEnabledStreamsArriveAndTheRulesHandThemOut)
{
    // 0x3F without bit 2 is 0x3B: everything runs except the body index stream.
    ASSERT_TRUE(kinect().start(0x3F & ~0x4));
    // A frame is given as width, height and one value that fills it: here 4 by 2 pixels of 7.
    script.frames[Source::Color].push_back({4, 2, 7});
    script.frames[Source::Depth].push_back({3, 2, 1234});
    script.frames[Source::BodyIndex].push_back({3, 2, 1});
    script.frames[Source::Infrared].push_back({3, 2, 999});
    script.beamAngles.push_back(0.5f);
    kinect().update();
    EXPECT_TRUE(kinect().hasNewColor() && kinect().hasNewDepth() && kinect().hasNewInfrared() &&
                kinect().hasNewAudio());
    EXPECT_FALSE(kinect().hasNewBodyIndex()) << "paused";
    // The frame still waits in the script, which shows that a paused stream is not even asked for
    // one.
    EXPECT_EQ(script.frames[Source::BodyIndex].size(), 1u);

    Image image;
    ASSERT_TRUE(kinect().getColorImage(image));
    EXPECT_EQ(image.width(), 4u);
    // Rows come first, so this is the last pixel of the 4 by 2 image.
    EXPECT_EQ(image[1][3], Color(7, 7, 7, 7));
    // Starts at a value the frame does not hold, so 1234 below proves that the converter was given
    // the stored value.
    uint16 seen = 0;
    ASSERT_TRUE(kinect().getDepthImage(image,
                                       [&](uint16 mm)
                                       {
                                           seen = mm;
                                           return Color(0, 0, 0, 255);
                                       }));
    EXPECT_EQ(seen, 1234) << "millimetres as stored";
    // The same image held 4 columns of colour before, so the getter must resize what it is handed.
    EXPECT_EQ(image.width(), 3u);
    EXPECT_EQ(kinect().getInfraredBuffer().values, std::vector<uint16>(6, 999));
    // Integer division gives 999 / 10 = 99, which fits in uint8.
    ASSERT_TRUE(kinect().getInfraredImage(image, [](uint16 v) { return Color(uint8(v / 10), 0, 0, 255); }));
    EXPECT_EQ(image[0][0], Color(99, 0, 0, 255));
    EXPECT_FALSE(kinect().hasNewInfrared());
    KinectV2AudioBeam beam;
    ASSERT_TRUE(kinect().getAudioBeam(beam));
    EXPECT_DOUBLE_EQ(beam.angle, 0.5);
    EXPECT_DOUBLE_EQ(beam.confidence, 0.75);
    EXPECT_FALSE(kinect().hasNewAudio());
}

TEST_F(KinectV2Test, AnUnavailableSensorKeepsItsBuffers)
{
    ASSERT_TRUE(kinect().start(0x2));
    script.frames[Source::Depth].push_back({3, 2, 700});
    kinect().update();
    ASSERT_EQ(kinect().getDepthBuffer().values, std::vector<uint16>(6, 700));
    Image image;
    // Fetching the image uses up the new-frame flag, so hasNewDepth() below can be true only if an
    // update during the outage took a frame.
    ASSERT_TRUE(kinect().getDepthImage(image, [](uint16) { return Color(1, 2, 3, 4); }));

    // Two kinds of outage must act alike: the query answers that the sensor is unavailable, or the
    // query itself fails.
    for (const bool answers : {true, false})
    {
        script.available = false;
        script.availabilityAnswers = answers;
        // 900 differs from the held 700, so a frame taken by mistake would show in the buffer.
        script.frames[Source::Depth].push_back({3, 2, 900});
        kinect().update();
        EXPECT_FALSE(kinect().isAvailable());
        EXPECT_FALSE(kinect().hasNewDepth());
        EXPECT_EQ(kinect().getDepthBuffer().values, std::vector<uint16>(6, 700));
        EXPECT_EQ(script.frames[Source::Depth].size(), 1u) << "no frame was taken";
        // Removes the untaken frame, so the next pass again expects a queue of exactly one.
        script.frames[Source::Depth].clear();
    }
    // Once the sensor is back, the next update() takes frames again without another start().
    script.available = true;
    script.availabilityAnswers = true;
    script.frames[Source::Depth].push_back({3, 2, 900});
    kinect().update();
    EXPECT_EQ(kinect().getDepthBuffer().values, std::vector<uint16>(6, 900));
}

TEST_F(KinectV2Test, BodySlotsHoldBetweenBodyFramesAndAnUntrackedBodyGoes)
{
    ASSERT_TRUE(kinect().start(0x8));
    // The slots keep their places: the untracked middle body leaves slot 1 empty instead of moving
    // the third body up.
    script.bodyFrames.push_back({{true, 0.5f, 2, 1}, {false}, {true, -1.0f, 3, 0}});
    kinect().update();
    ASSERT_TRUE(kinect().hasNewBodies());
    KinectV2Bodies bodies;
    ASSERT_TRUE(kinect().getBodies(bodies));
    EXPECT_FALSE(kinect().hasNewBodies());
    ASSERT_TRUE(bodies[0].hasValue());
    EXPECT_FALSE(bodies[1].hasValue());
    ASSERT_TRUE(bodies[2].hasValue());
    const KinectV2Body& first = bodies[0].value();
    // The first body's 0.5 becomes x and the joint index becomes y, so joint 24 gives (0.5, 24).
    // For joint 3 the colour position is 100 times (0.5, 3) and the depth position 10 times, so
    // swapped mappings or joints would show.
    EXPECT_EQ(first.joints[24].position, Vec3(0.5, 24.0, 2.0));
    EXPECT_EQ(first.joints[24].trackingState, 2);
    EXPECT_EQ(first.joints[3].colorPos, Vec2(50.0, 300.0));
    EXPECT_EQ(first.joints[3].depthPos, Vec2(5.0, 30.0));
    EXPECT_EQ(first.leftHandState, 2);
    EXPECT_TRUE(first.leftHandConfident);
    EXPECT_EQ(first.rightHandState, 3);
    EXPECT_FALSE(first.rightHandConfident);
    EXPECT_EQ(first.lean, Vec2(0.25, -0.5));
    EXPECT_FALSE(bodies[2].value().leftHandConfident);

    // No body frame is queued for this update, which must not be taken for a frame without bodies.
    kinect().update();
    KinectV2Bodies held;
    ASSERT_TRUE(kinect().getBodies(held));
    EXPECT_TRUE(held[0].hasValue() && held[2].hasValue()) << "no body frame: the slots keep their contents";
    EXPECT_EQ(held[0].value().joints[24].position, first.joints[24].position);

    // Slot 0 loses its body while slot 2 repeats its own, so only the untracked slot may be
    // emptied.
    script.bodyFrames.push_back({{false}, {false}, {true, -1.0f, 3, 0}});
    kinect().update();
    ASSERT_TRUE(kinect().getBodies(held));
    EXPECT_FALSE(held[0].hasValue());
    EXPECT_TRUE(held[2].hasValue());
}

// Each case fails one step of the opening, starts again with the fault gone, then destroys the
// sensor and compares what was handed out with what came back.
TEST_F(KinectV2Test, EveryObjectComesBackOnceOnSuccessAndOnEachFailedOpening)
{
    struct Case
    {
        // Names the one step that fails; empty means that none does.
        std::string failing;
        bool hasSensor;
        bool opens;
        std::vector<String> lines;
    };
    const std::vector<String> usable{u"Kinect v2 センサーを使用できます。"};
    std::vector<Case> cases = {
        {"", true, true, usable},
        {"", false, true, {u"Kinect v2 センサーを使用できません。"}},
        {"", true, false, {u"Kinect v2 センサーを使用できます。", u"IKinectSensor::Open() に失敗しました。"}},
        {"mapper", true, true, usable},
    };
    // Adds two cases per stream, one failing at its source and one at its reader. Neither logs
    // more than the usable line.
    for (int source = 0; source < 6; ++source)
    {
        cases.push_back({"source " + std::to_string(source), true, true, usable});
        cases.push_back({"reader " + std::to_string(source), true, true, usable});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.failing + (c.hasSensor ? "" : " no sensor") + (c.opens ? "" : " not opened"));
        script = {};
        script.failing = c.failing;
        script.hasSensor = c.hasSensor;
        script.opens = c.opens;
        destroy();
        const bool succeeds = c.failing.empty() && c.hasSensor && c.opens;
        EXPECT_EQ(kinect().start(0x3F), succeeds);
        EXPECT_EQ(lines(), c.lines);
        if (!succeeds)
        {
            EXPECT_EQ(script.live.size(), c.hasSensor ? 1u : 0u) << "a failed opening keeps the sensor only";
            // Only a sensor that did open is closed again: once when the mapper fails, not at all
            // when Open() itself fails.
            EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "close"), c.hasSensor && c.opens ? 1 : 0);
        }
        // A start after the fault is mended opens afresh over nothing live.
        script.failing.clear();
        script.opens = true;
        script.hasSensor = true;
        ASSERT_TRUE(kinect().start(0x3F));
        // Every stream gets a frame, so the objects made per frame are counted as well as those of
        // the opening.
        script.frames[Source::Color].push_back({2, 2, 1});
        script.frames[Source::Depth].push_back({2, 2, 1});
        script.frames[Source::BodyIndex].push_back({2, 2, 1});
        script.frames[Source::Infrared].push_back({2, 2, 1});
        script.bodyFrames.push_back({{true}});
        script.beamAngles.push_back(0.1f);
        kinect().update();
        // The second update finds the queues empty, so the round without frames is covered too.
        kinect().update();
        destroy();
        EXPECT_TRUE(script.live.empty()) << script.live.size() << " objects not given back";
        // Equal totals alone could hide one object released twice and another never; the empty
        // live set and the zero unknown releases rule that out.
        EXPECT_EQ(script.givenBack, script.handedOut);
        EXPECT_EQ(script.unknownReleases, 0);
        log.clear();
    }
}

TEST_F(KinectV2Test, WithoutARuntimeEveryOperationIsEmptyAndSilent)
{
    for (const dev::RuntimeLoad load : {dev::RuntimeLoad::Absent, dev::RuntimeLoad::EntryPointsMissing})
    {
        script = {};
        script.load = load;
        destroy();
        CKinectV2& k = kinect();
        EXPECT_FALSE(k.isAvailable());
        EXPECT_FALSE(k.start(0x3F));
        k.update();
        // The chain goes on only while each call returns false, so a pass means that all six
        // setters ran and refused.
        EXPECT_FALSE(k.setColorEnabled(true) || k.setDepthEnabled(true) || k.setBodyIndexEnabled(true) ||
                     k.setBodyEnabled(true) || k.setInfraredEnabled(true) || k.setAudioEnabled(true));
        EXPECT_EQ(enabled(), (std::array<bool, 6>{}));
        EXPECT_FALSE(k.hasNewColor() || k.hasNewDepth() || k.hasNewBodyIndex() || k.hasNewBodies() ||
                     k.hasNewInfrared() || k.hasNewAudio());
        Image image;
        DynamicTexture texture;
        KinectV2Bodies bodies;
        KinectV2AudioBeam beam;
        // The generic parameter lets one converter serve every stream, whatever value type it
        // passes.
        const auto grey = [](auto) { return Color(128, 128, 128, 255); };
        EXPECT_FALSE(k.getColorImage(image) || k.getColorTexture(texture));
        EXPECT_FALSE(k.getDepthImage(image, grey) || k.getDepthTexture(texture, grey));
        EXPECT_FALSE(k.getBodyIndexImage(image, grey) || k.getBodyIndexTexture(texture, grey));
        EXPECT_FALSE(k.getInfraredImage(image, grey) || k.getInfraredTexture(texture, grey));
        EXPECT_FALSE(k.getBodies(bodies) || k.getAudioBeam(beam));
        EXPECT_TRUE(k.getDepthBuffer().isEmpty() && k.getBodyIndexBuffer().isEmpty() &&
                    k.getInfraredBuffer().isEmpty());
        // Covers the operations after init() only, since kinect() has cleared the log of the
        // start.
        EXPECT_TRUE(lines().empty());
        EXPECT_TRUE(script.calls.empty());
    }
}

} // namespace
