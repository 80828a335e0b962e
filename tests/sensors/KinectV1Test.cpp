/*
 * Checks CKinectV1 against a scripted runtime: how option bits become streams, how frames become
 * images, buffers and bodies, and what is logged and given back. A test shapes the script, starts
 * the component, queues frames, calls update() to take them in and reads the results, then
 * compares them with what the script recorded. The fixture builds the component at the first call
 * of kinect(), so whatever decides loading or opening has to be in the script by then. Loops over
 * cases reset the script and drop the component to start each case afresh.
 */
#include "engine/graphics/DynamicTexture.hpp"
#include "engine/sensors/CKinectV1.hpp"
#include "engine/sensors/KinectV1Skeletons.hpp"

#include "tests/sensors/FakeKinectV1Runtime.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/StringPrinter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace sorv;
namespace dev = sorv::platform::devices;
using test::FakeKinectV1Runtime;

namespace {

using dev::KinectV1ImageType;
using dev::KinectV1Resolution;
using dev::KinectV1Stream;

// A B G R A frame of w x h whose pixel (x, y) is (b = x, g = y, r = x + y,
// a = 0), rows padded to the pitch with 0xEE; a pitch shorter than a row
// holds what fits.
FakeKinectV1Runtime::Frame BGRAFrame(int32 width, int32 height, int32 pitch)
{
    // The filler differs from the pixels around it, so a reader that runs into the padding or
    // ignores the pitch gets wrong colours and not harmless zeros.
    FakeKinectV1Runtime::Frame frame{width, height, pitch, std::vector<uint8>(std::size_t(pitch) * height, 0xEE)};
    for (int32 y = 0; y < height; ++y)
    {
        for (int32 x = 0; x < std::min(width, pitch / 4); ++x)
        {
            uint8* p = frame.bytes.data() + std::size_t(y) * pitch + std::size_t(x) * 4;
            // Values keep their low byte: pixel (639, 479) holds blue 127, green 223 and red 94,
            // since 1118 is 4 x 256 + 94. Alpha is 0 so that an opaque result can only come from
            // the component.
            p[0] = uint8(x);
            p[1] = uint8(y);
            p[2] = uint8(x + y);
            p[3] = 0;
        }
    }
    return frame;
}

// A depth frame of w x h whose pixel i holds i, rows padded to the pitch.
FakeKinectV1Runtime::Frame DepthFrame(int32 width, int32 height, int32 pitch)
{
    FakeKinectV1Runtime::Frame frame{width, height, pitch, std::vector<uint8>(std::size_t(pitch) * height, 0xEE)};
    for (int32 y = 0; y < height; ++y)
    {
        for (int32 x = 0; x < width; ++x)
        {
            // Counted by width, not pitch, so the second row of a 320-wide frame begins with 320
            // whatever the padding. Past 65535 the count starts again at 0.
            const uint16 value = uint16(y * width + x);
            std::memcpy(frame.bytes.data() + std::size_t(y) * pitch + std::size_t(x) * 2, &value, 2);
        }
    }
    return frame;
}

// A skeleton straight ahead of the camera at z metres; its joints keep their defaults.
dev::KinectV1Skeleton Skeleton(int32 state, uint32 id, float z)
{
    dev::KinectV1Skeleton skeleton;
    skeleton.trackingState = state;
    skeleton.trackingId = id;
    skeleton.position = {0.0f, 0.0f, z, 1.0f};
    return skeleton;
}

class KinectV1Test : public ::testing::Test
{
protected:
    // Builds and initialises the component on first use and again after destroy(). The lines of
    // init are cleared away, so a test sees the log from its own first call on.
    CKinectV1& kinect()
    {
        if (!m_kinect)
        {
            m_kinect = std::make_unique<CKinectV1>(std::make_unique<FakeKinectV1Runtime>(script));
            m_kinect->init();
            log.clear();
        }
        return *m_kinect;
    }
    std::vector<String> lines() const
    {
        std::vector<String> texts;
        for (const test::LoggedLine& line : log.lines())
        {
            texts.push_back(line.text);
        }
        return texts;
    }
    // Ends the component while the script is still there to be read, which is how the releases of
    // its destructor can be counted.
    void destroy() { m_kinect.reset(); }

    test::LogCapture log;
    FakeKinectV1Runtime::Script script;

private:
    // Declared last so that it is destroyed first: the runtime inside it still writes to the
    // script while it shuts down.
    std::unique_ptr<CKinectV1> m_kinect;
};

// For each set of option bits, the whole conversation with the runtime is compared: what
// initialisation asks for, which streams open and in what order, and which flags follow.
TEST_F(KinectV1Test, OptionsChooseTheLargestSizesAndOneRuleForThePlayerIndex)
{
    using Opened = FakeKinectV1Runtime::OpenedStream;
    struct Case
    {
        int32 options;
        uint32 delivered;
        std::vector<Opened> opened;
        std::vector<uint32> frameFlags;
        std::vector<uint32> trackingFlags;
    };
    const Opened color640{KinectV1Stream::Color, KinectV1ImageType::Color, KinectV1Resolution::Size640x480};
    // Several size bits of one stream give the largest, so 0x7 opens 640 x 480 and 0x3 opens 320 x
    // 240. The delivered bits add up: colour 0x2 and depth 0x20 make 0x22 for options 0x24, while
    // 0xA0 gives 0x9, depth with player index 0x1 and skeletons 0x8. In the 0x1020 row the bit
    // 0x1000 sets the frame flag 0x20000 without any tracking being enabled.
    const Case cases[] = {
        {0x4, 0x2, {color640}, {}, {}},
        {0x7, 0x2, {color640}, {}, {}},
        {0x3, 0x2, {{KinectV1Stream::Color, KinectV1ImageType::Color, KinectV1Resolution::Size320x240}}, {}, {}},
        {0x1, 0x2, {{KinectV1Stream::Color, KinectV1ImageType::Color, KinectV1Resolution::Size80x60}}, {}, {}},
        {0x38, 0x20, {{KinectV1Stream::Depth, KinectV1ImageType::Depth, KinectV1Resolution::Size640x480}}, {}, {}},
        {0x18, 0x20, {{KinectV1Stream::Depth, KinectV1ImageType::Depth, KinectV1Resolution::Size320x240}}, {}, {}},
        {0x24,
         0x22,
         {color640, {KinectV1Stream::Depth, KinectV1ImageType::Depth, KinectV1Resolution::Size640x480}},
         {},
         {}},
        // Body index alone or bodies: depth with the player index, both ways.
        {0x48,
         0x1,
         {{KinectV1Stream::Depth, KinectV1ImageType::DepthAndPlayerIndex, KinectV1Resolution::Size80x60}},
         {},
         {}},
        {0xA0,
         0x9,
         {{KinectV1Stream::Depth, KinectV1ImageType::DepthAndPlayerIndex, KinectV1Resolution::Size640x480}},
         {},
         {0}},
        {0x30A0,
         0x9,
         {{KinectV1Stream::Depth, KinectV1ImageType::DepthAndPlayerIndex, KinectV1Resolution::Size640x480}},
         {0x20000},
         {0xC}},
        {0x1020,
         0x20,
         {{KinectV1Stream::Depth, KinectV1ImageType::Depth, KinectV1Resolution::Size640x480}},
         {0x20000},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "options 0x" << std::hex << c.options);
        // Every case needs a component of its own, because the lists in the script would otherwise
        // run on from the case before.
        script = {};
        destroy();
        ASSERT_TRUE(kinect().start(c.options));
        EXPECT_EQ(script.delivered, std::vector<uint32>{c.delivered});
        ASSERT_EQ(script.opened.size(), c.opened.size());
        for (std::size_t i = 0; i < c.opened.size(); ++i)
        {
            EXPECT_EQ(script.opened[i].stream, c.opened[i].stream);
            EXPECT_EQ(script.opened[i].type, c.opened[i].type);
            EXPECT_EQ(script.opened[i].resolution, c.opened[i].resolution);
        }
        EXPECT_EQ(script.frameFlags, c.frameFlags);
        EXPECT_EQ(script.trackingFlags, c.trackingFlags);
        EXPECT_EQ(lines(), (std::vector<String>{u"Kinect v1 に接続しました。", u"Kinect を初期化しました。"}));
        log.clear();
    }
}

TEST_F(KinectV1Test, BodiesOrBodyIndexWithoutDepthAreRefusedBeforeAnythingOpens)
{
    struct Case
    {
        int32 options;
        const char16_t* line;
    };
    // With both bodies and body index asked for, as in 0xC0, only the line about bodies appears. A
    // colour bit beside them, as in 0x84 or 0x41, does not rescue the start.
    const Case cases[] = {
        {0x80, u"Body を取得するには Depth を有効にしてください。"},
        {0x84, u"Body を取得するには Depth を有効にしてください。"},
        {0xC0, u"Body を取得するには Depth を有効にしてください。"},
        {0x40, u"BodyIndex を取得するには Depth を有効にしてください。"},
        {0x41, u"BodyIndex を取得するには Depth を有効にしてください。"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "options 0x" << std::hex << c.options);
        script = {};
        destroy();
        EXPECT_FALSE(kinect().start(c.options));
        // The sensor is connected before the options are judged, so its line comes first even
        // though the start is refused.
        EXPECT_EQ(lines(), (std::vector<String>{u"Kinect v1 に接続しました。", c.line}));
        EXPECT_TRUE(script.delivered.empty());
        EXPECT_TRUE(script.opened.empty());
        Image image;
        EXPECT_FALSE(kinect().getColorImage(image));
        log.clear();
    }
}

// Fails one opening step at a time. Steps that had already succeeded must be undone, and the
// component must then look as if it had never started.
TEST_F(KinectV1Test, AFailingStepLogsItsLineAndClosesWhatOpened)
{
    struct Case
    {
        void (*spoil)(FakeKinectV1Runtime::Script&);
        int32 options;
        const char16_t* line;
    };
    // The tracking case adds the bodies bit 0x80 to 0x24, since without it tracking is not enabled
    // and could not fail.
    const Case cases[] = {
        {[](FakeKinectV1Runtime::Script& s) { s.initializes = false; }, 0x24, u"Kinect v1 の初期化に失敗しました。"},
        {[](FakeKinectV1Runtime::Script& s) { s.colorOpens = false; }, 0x24, u"Kinect v1 Color の初期化に失敗"},
        {[](FakeKinectV1Runtime::Script& s) { s.depthOpens = false; }, 0x24, u"Kinect v1 Depth の初期化に失敗"},
        {[](FakeKinectV1Runtime::Script& s) { s.trackingEnables = false; }, 0xA4, u"fail: NuiSkeletonTrackingEnable"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ToUTF8(c.line));
        script = {};
        // Spoiled before kinect() builds the component, so the fault is in place when start
        // reaches that step.
        c.spoil(script);
        destroy();
        EXPECT_FALSE(kinect().start(c.options));
        EXPECT_EQ(lines(), (std::vector<String>{u"Kinect v1 に接続しました。", c.line}));
        EXPECT_EQ(script.shutDown, script.initialized) << "an initialised sensor is shut down again";
        Image image;
        EXPECT_FALSE(kinect().getColorImage(image));
        EXPECT_TRUE(kinect().getDepthBuffer().isEmpty());
        EXPECT_EQ(kinect().getElevationAngle(), 0);
        // The sensor is released with the component, so the counts are compared only after this.
        // It also leaves no component that could write into the next case's fresh script.
        destroy();
        EXPECT_EQ(script.sensorsReleased, script.sensorsCreated);
        log.clear();
    }
}

TEST_F(KinectV1Test, TheElevationIsClampedAndOnlyAStartedSensorTilts)
{
    kinect().setElevationAngle(10);
    EXPECT_TRUE(script.anglesSet.empty());
    ASSERT_TRUE(kinect().start(0x4));
    // The limits are 27 degrees either way: 40 becomes 27, -40 and -28 become -27, and 27 itself
    // passes unchanged.
    for (const int32 degrees : {40, -40, 10, 27, -28})
    {
        kinect().setElevationAngle(degrees);
    }
    EXPECT_EQ(script.anglesSet, (std::vector<int32>{27, -27, 10, 27, -27}));
    EXPECT_EQ(kinect().getElevationAngle(), -27);
    EXPECT_EQ(kinect().getAccelerometer(), Vec3(0.0, -1.0, 0.0));
    // After the stop both readings fall back to zero and the last values of the sensor are not
    // kept.
    kinect().stop();
    EXPECT_EQ(kinect().getElevationAngle(), 0);
    EXPECT_EQ(kinect().getAccelerometer(), Vec3());
}

TEST_F(KinectV1Test, ColourArrivesRGBAWithOpaqueAlphaFromPaddedRows)
{
    // Between the start and the first frame there is already an image to read, but it does not
    // count as new; a frame raises the mark and reading the image takes it down.
    ASSERT_TRUE(kinect().start(0x4));
    Image image;
    ASSERT_TRUE(kinect().getColorImage(image));
    EXPECT_EQ(image[0][0], Color(0, 0, 0, 255)) << "opaque black before the first frame";
    EXPECT_FALSE(kinect().hasNewColor());

    // Twelve bytes of padding a row: taking the rows as packed would shift the second row by three
    // pixels and later ones by more.
    script.colorFrames.push_back(BGRAFrame(640, 480, 640 * 4 + 12));
    kinect().update();
    EXPECT_TRUE(kinect().hasNewColor());
    ASSERT_TRUE(kinect().getColorImage(image));
    EXPECT_FALSE(kinect().hasNewColor());
    ASSERT_EQ(image.width(), 640u);
    ASSERT_EQ(image.height(), 480u);
    // The corners and two inner points catch an error in row stride, width or channel order that
    // the first pixel alone would hide.
    for (const Point p : {Point(0, 0), Point(639, 0), Point(5, 7), Point(100, 479), Point(639, 479)})
    {
        EXPECT_EQ(image[uint32(p.y)][p.x], Color(uint8(p.x + p.y), uint8(p.y), uint8(p.x), 255)) << p.x << "," << p.y;
    }
    EXPECT_EQ(script.framesOut, 1);
    EXPECT_EQ(script.framesBack, 1);
}

TEST_F(KinectV1Test, AFrameOfAnotherSizeOrShortRowsIsDroppedAndStillGivenBack)
{
    ASSERT_TRUE(kinect().start(0x24));
    log.clear();
    // One frame has the wrong size, the next has the right size but rows of 2556 bytes where 640
    // pixels need 2560, and the depth frame has half the height. One colour frame is taken an
    // update, hence the two calls.
    script.colorFrames.push_back(BGRAFrame(320, 240, 320 * 4));
    script.colorFrames.push_back(BGRAFrame(640, 480, 639 * 4));
    script.depthFrames.push_back(DepthFrame(640, 240, 640 * 2));
    kinect().update();
    kinect().update();
    EXPECT_FALSE(kinect().hasNewColor());
    EXPECT_FALSE(kinect().hasNewDepth());
    Image image;
    ASSERT_TRUE(kinect().getColorImage(image));
    EXPECT_EQ(image[0][0], Color(0, 0, 0, 255));
    // A dropped frame still belongs to the runtime, so all three must be returned although none
    // was used.
    EXPECT_EQ(script.framesOut, 3);
    EXPECT_EQ(script.framesBack, 3);
    // Dropping is silent: a bad frame is no error worth a line on every update.
    EXPECT_TRUE(lines().empty());
}

TEST_F(KinectV1Test, TakingAndGivingBackAFrameCanFailWithItsLine)
{
    struct Case
    {
        void (*spoil)(FakeKinectV1Runtime::Script&);
        std::vector<String> lines;
    };
    // Colour is handled before depth, which fixes the order of the first case's lines. A failure
    // in one stream does not keep the other from being tried.
    const Case cases[] = {
        {[](FakeKinectV1Runtime::Script& s) { s.framesTaken = false; },
         {u"Fail GetNextFrame RGB", u"Fail GetNextFrame Depth"}},
        {[](FakeKinectV1Runtime::Script& s) { s.framesReleased = false; },
         {u"Fail NuiImageStreamReleaseFrame", u"Fail NuiImageStreamReleaseFrame"}},
    };
    for (const Case& c : cases)
    {
        script = {};
        destroy();
        ASSERT_TRUE(kinect().start(0x24));
        log.clear();
        // Spoiled only after the start, so the opening succeeds and the fault strikes in update().
        c.spoil(script);
        script.colorFrames.push_back(BGRAFrame(640, 480, 640 * 4));
        script.depthFrames.push_back(DepthFrame(640, 480, 640 * 2));
        kinect().update();
        EXPECT_EQ(lines(), c.lines);
        // A frame that could not be given back is not announced as new either.
        EXPECT_FALSE(kinect().hasNewColor());
        EXPECT_FALSE(kinect().hasNewDepth());
    }
}

TEST_F(KinectV1Test, DepthKeepsItsRawPixelsAndHandsOutMillimetresAndPlayers)
{
    ASSERT_TRUE(kinect().start(0x10 | 0x40));
    // A raw pixel is the millimetres shifted up by three with the player in the low bits: 1000 <<
    // 3 | 2 is 8002, and the largest reading with player 6 is 65534. The last pixel has neither.
    const uint16 raw[] = {uint16(1000 << 3 | 2), uint16(4000 << 3), uint16(8191 << 3 | 6), 0};
    FakeKinectV1Runtime::Frame frame = DepthFrame(320, 240, 320 * 2 + 8);
    std::memcpy(frame.bytes.data(), raw, sizeof raw);
    script.depthFrames.push_back(frame);
    kinect().update();
    ASSERT_TRUE(kinect().hasNewDepth());
    ASSERT_TRUE(kinect().hasNewBodyIndex());
    EXPECT_FALSE(kinect().hasNewBodies()) << "no bodies asked for";
    const SensorBuffer<uint16>& depth = kinect().getDepthBuffer();
    ASSERT_EQ(depth.width, 320);
    ASSERT_EQ(depth.height, 240);
    EXPECT_EQ(depth.values[0], raw[0]);
    EXPECT_EQ(depth.values[2], raw[2]);
    // Only the first four pixels were overwritten, so pixel 320 still holds its own number; with
    // the 8 bytes of padding read as pixels it would not be at this place.
    EXPECT_EQ(depth.values[320], 320) << "the second row, past the padding";
    EXPECT_EQ(kinect().getBodyIndexBuffer().values[0], 2);
    EXPECT_EQ(kinect().getBodyIndexBuffer().values[2], 6);

    std::vector<uint16> seen;
    Image image;
    // The colour function gets millimetres with the player bits shifted out, once a pixel and in
    // row order. 1000 mm therefore gives 1000 / 40 = 25 in red.
    ASSERT_TRUE(kinect().getDepthImage(image,
                                       [&](uint16 mm)
                                       {
                                           seen.push_back(mm);
                                           return Color(uint8(mm / 40), 0, 0, 255);
                                       }));
    EXPECT_FALSE(kinect().hasNewDepth());
    ASSERT_EQ(seen.size(), 320u * 240u);
    EXPECT_EQ((std::vector<uint16>(seen.begin(), seen.begin() + 4)), (std::vector<uint16>{1000, 4000, 8191, 0}));
    EXPECT_EQ(image[0][0], Color(25, 0, 0, 255));
    ASSERT_TRUE(kinect().getBodyIndexImage(image, [](uint8 player) { return Color(0, player, 0, 255); }));
    EXPECT_EQ(image[0][2], Color(0, 6, 0, 255));
    EXPECT_FALSE(kinect().hasNewBodyIndex());
}

// The expected indices point into the frame's skeletons, nearest first, and -1 marks an empty
// slot, whose tracking id is 0.
TEST_F(KinectV1Test, TheTwoNearestSkeletonsAreChosenInAWideKey)
{
    struct Case
    {
        const char* what;
        std::vector<dev::KinectV1Skeleton> skeletons;
        std::array<int32, 2> indices;
    };
    // The key is the distance in millimetres times 8: 4.0004 m gives 4000 x 8 = 32000, the last
    // one accepted, and 4.0011 m gives 32008. 8.192 m gives 65536, which 16 bits would turn into 0
    // and so into the nearest of all; a wide key keeps it out of range.
    const Case cases[] = {
        {"none tracked", {Skeleton(0, 1, 1.0f), Skeleton(0, 2, 2.0f)}, {-1, -1}},
        {"states 1 and 2 count, 0 does not",
         {Skeleton(0, 1, 0.5f), Skeleton(1, 2, 2.0f), Skeleton(2, 3, 1.5f)},
         {2, 1}},
        {"a nearer one pushes the first to second", {Skeleton(2, 1, 3.0f), Skeleton(2, 2, 1.0f)}, {1, 0}},
        {"the third nearest is left", {Skeleton(2, 1, 2.0f), Skeleton(2, 2, 3.0f), Skeleton(2, 3, 1.0f)}, {2, 0}},
        {"equal distances keep their order",
         {Skeleton(2, 1, 2.0f), Skeleton(2, 2, 2.0f), Skeleton(2, 3, 2.0f)},
         {0, 1}},
        {"key 32000 is chosen, 32008 is not", {Skeleton(2, 1, 4.0004f), Skeleton(2, 2, 4.0011f)}, {0, -1}},
        {"8.192 m and beyond never wrap to nearest",
         {Skeleton(2, 1, 8.192f), Skeleton(2, 2, 9.5f), Skeleton(2, 3, 3.5f)},
         {2, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        dev::KinectV1SkeletonFrame frame;
        for (std::size_t i = 0; i < c.skeletons.size(); ++i)
        {
            // Slots beyond the case's list keep their defaults and must not be chosen.
            frame.skeletons[i] = c.skeletons[i];
        }
        const NearestSkeletons nearest = SelectNearestSkeletons(frame);
        EXPECT_EQ(nearest.indices, c.indices);
        for (std::size_t slot = 0; slot < 2; ++slot)
        {
            const uint32 id = c.indices[slot] < 0 ? 0 : c.skeletons[std::size_t(c.indices[slot])].trackingId;
            EXPECT_EQ(nearest.trackingIds[slot], id);
        }
    }
}

TEST_F(KinectV1Test, JointsAreProjectedWithTheDepthStreamsSize)
{
    struct Case
    {
        int32 depthBit;
        Vec2 expected;
    };
    // (0.5, 0.25, 2) m: x = (w / 320) * 0.5 * 285.63 / 2 + w / 2, y = h / 2 - (h / 240) * 0.25 * 285.63 / 2.
    const Case cases[] = {
        {0x8, {57.851875, 21.0740625}},
        {0x10, {231.4075, 84.29625}},
        {0x20, {462.815, 168.5925}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.depthBit);
        script = {};
        destroy();
        ASSERT_TRUE(kinect().start(c.depthBit | 0x80));
        dev::KinectV1SkeletonFrame frame;
        // The only skeleton sits in place 3 of the frame but must come out as the first body, so
        // results are packed and do not keep the frame's places.
        frame.skeletons[3] = Skeleton(2, 77, 2.0f);
        frame.skeletons[3].position = {0.5f, 0.25f, 2.0f, 1.0f};
        frame.skeletons[3].joints[4] = {0.5f, 0.25f, 2.0f, 1.0f};
        frame.skeletons[3].jointStates[4] = 1;
        frame.skeletons[3].jointStates[5] = 7;
        script.skeletonFrames.push_back(frame);
        kinect().update();
        KinectV1Bodies bodies;
        ASSERT_TRUE(kinect().getBodies(bodies));
        ASSERT_TRUE(bodies[0].hasValue());
        EXPECT_FALSE(bodies[1].hasValue());
        const KinectV1Body& body = bodies[0].value();
        EXPECT_EQ(body.trackingId, 77u);
        EXPECT_NEAR(body.depthPos.x, c.expected.x, 1e-3);
        EXPECT_NEAR(body.depthPos.y, c.expected.y, 1e-3);
        EXPECT_NEAR(body.joints[4].depthPos.x, c.expected.x, 1e-3);
        EXPECT_EQ(body.joints[4].trackingState, 1);
        EXPECT_EQ(body.joints[5].trackingState, 0) << "an unknown state reads as not tracked";
        // Joint 0 was left at distance 0, where the projection would divide by zero; it gives (0,
        // 0) instead.
        EXPECT_EQ(body.joints[0].depthPos, Vec2(0.0, 0.0)) << "a joint at the camera";
        // The chosen ids are passed back to the runtime to be tracked, with 0 filling the empty
        // second slot.
        EXPECT_EQ(script.tracked, (std::vector<std::array<uint32, 2>>{{77u, 0u}}));
    }
}

TEST_F(KinectV1Test, BodiesAreAbsentInAFrameWithoutSkeletonsAndStillReadable)
{
    ASSERT_TRUE(kinect().start(0x20 | 0x80));
    dev::KinectV1SkeletonFrame frame;
    // The nearer skeleton stands second in the frame and is in state 1, so the order of the bodies
    // can come only from the distance.
    frame.skeletons[0] = Skeleton(2, 5, 1.5f);
    frame.skeletons[1] = Skeleton(1, 6, 1.0f);
    script.skeletonFrames.push_back(frame);
    script.depthFrames.push_back(DepthFrame(640, 480, 640 * 2));
    kinect().update();
    EXPECT_TRUE(kinect().hasNewBodies()) << "set by the depth frame";
    KinectV1Bodies bodies;
    ASSERT_TRUE(kinect().getBodies(bodies));
    EXPECT_FALSE(kinect().hasNewBodies());
    ASSERT_TRUE(bodies[0].hasValue() && bodies[1].hasValue());
    EXPECT_EQ(bodies[0].value().trackingId, 6u) << "the nearer first";
    EXPECT_EQ(bodies[1].value().trackingId, 5u);

    // Nothing is queued now. The bodies of the last update are not carried over, yet getBodies
    // still succeeds and gives two empty slots.
    kinect().update();
    ASSERT_TRUE(kinect().getBodies(bodies));
    EXPECT_FALSE(bodies[0].hasValue() || bodies[1].hasValue()) << "no skeleton frame this time";

    frame.skeletons[0].trackingState = 0;
    frame.skeletons[1].trackingState = 0;
    script.skeletonFrames.push_back(frame);
    kinect().update();
    ASSERT_TRUE(kinect().getBodies(bodies));
    EXPECT_FALSE(bodies[0].hasValue() || bodies[1].hasValue()) << "no tracked skeleton";
    // Only the first frame had ids to choose, so an empty selection is not sent to the runtime.
    EXPECT_EQ(script.tracked.size(), 1u);
}

// Two ways for the library to be unusable, then a component with no runtime at all: callers may
// use each operation without asking first and get empty results and no log lines.
TEST_F(KinectV1Test, WithoutARuntimeEveryOperationIsEmptyAndSilent)
{
    for (const dev::RuntimeLoad load : {dev::RuntimeLoad::Absent, dev::RuntimeLoad::EntryPointsMissing})
    {
        script = {};
        // Set before kinect() builds the component, because init is what asks for the load.
        script.load = load;
        destroy();
        CKinectV1& k = kinect();
        EXPECT_FALSE(k.hasSensor());
        EXPECT_FALSE(k.connect());
        EXPECT_FALSE(k.start(0xFF));
        k.update();
        k.stop();
        k.setElevationAngle(10);
        Image image;
        KinectV1Bodies bodies;
        DynamicTexture texture;
        // A generic lambda, since depth images hand it 16-bit values and body index images 8-bit
        // ones.
        const auto red = [](auto) { return Color(255, 0, 0, 255); };
        EXPECT_FALSE(k.hasNewColor() || k.hasNewDepth() || k.hasNewBodyIndex() || k.hasNewBodies());
        EXPECT_FALSE(k.getColorImage(image));
        EXPECT_FALSE(k.getColorTexture(texture));
        EXPECT_FALSE(k.getDepthImage(image, red));
        EXPECT_FALSE(k.getDepthTexture(texture, red));
        EXPECT_FALSE(k.getBodyIndexImage(image, red));
        EXPECT_FALSE(k.getBodyIndexTexture(texture, red));
        // Both slots are filled beforehand, so finding them empty proves that getBodies cleared
        // them.
        bodies = {KinectV1Body{}, KinectV1Body{}};
        EXPECT_TRUE(k.getBodies(bodies)) << "the slots are given whatever the sensor";
        EXPECT_FALSE(bodies[0].hasValue() || bodies[1].hasValue());
        EXPECT_TRUE(k.getDepthBuffer().isEmpty());
        EXPECT_TRUE(k.getBodyIndexBuffer().isEmpty());
        EXPECT_EQ(k.getElevationAngle(), 0);
        EXPECT_EQ(k.getAccelerometer(), Vec3());
        EXPECT_TRUE(image.isEmpty());
        EXPECT_TRUE(lines().empty());
        // The answer to the one load is kept; all the calls above are settled by the component
        // itself.
        EXPECT_EQ(script.calls, std::vector<std::string>{"load"}) << "the runtime is not called again";
    }
    // No runtime at all.
    CKinectV1 none;
    EXPECT_FALSE(none.init());
    // Clears what init may have said, so that the check at the end covers only start, hasSensor
    // and update.
    log.clear();
    EXPECT_FALSE(none.start(0x4) || none.hasSensor());
    none.update();
    EXPECT_TRUE(lines().empty());
}

// Counts over a whole life with a restart in the middle: three updates with two frames each make 6
// taken and 6 returned.
TEST_F(KinectV1Test, EveryObjectTakenIsGivenBack)
{
    ASSERT_TRUE(kinect().start(0x24));
    for (int i = 0; i < 3; ++i)
    {
        script.colorFrames.push_back(BGRAFrame(640, 480, 640 * 4));
        script.depthFrames.push_back(DepthFrame(640, 480, 640 * 2));
        kinect().update();
    }
    ASSERT_TRUE(kinect().start(0x4)) << "a second start stops the first";
    // The second start is still running here, so its shutdown and the sensor's release happen in
    // the destructor and have to come before the counts.
    destroy();
    EXPECT_EQ(script.framesOut, 6);
    EXPECT_EQ(script.framesBack, 6);
    EXPECT_EQ(script.initialized, 2);
    EXPECT_EQ(script.shutDown, 2);
    // Two starts initialise and shut down twice but use the same sensor, which is created once and
    // released only with the component.
    EXPECT_EQ(script.sensorsCreated, 1);
    EXPECT_EQ(script.sensorsReleased, 1);
}

} // namespace
