// libfreenect itself: found by its soname, it loads and counts no sensor on
// a machine without one; its recording player, in place of the library in
// a child process, plays a recording made here into the component; a
// stand-in for the library takes near mode as the device's flag.
#include "engine/sensors/CKinectV1.hpp"
#include "platform/devices/FreenectFrames.hpp"
#include "platform/devices/FreenectKinectV1Runtime.hpp"

#include "tests/sensors/FakeFreenectLibrary.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// POSIX leaves it to the program to declare this; RunChild copies the child's environment from it.
extern char** environ;

using namespace sorv;
namespace dev = sorv::platform::devices;

namespace {

// The four names separate the answers: a library that loads, one that loads but lacks the
// functions, a name nothing answers to, and a full path, which counts as absent even where that
// file exists.
TEST(FreenectRuntime, TheLibraryIsFoundByItsSonameOnly)
{
    struct Case
    {
        const char* soname;
        dev::RuntimeLoad load;
    };
    const Case cases[] = {
        {"libfreenect.so.0.5", dev::RuntimeLoad::Loaded},
        // A library without libfreenect's entry points.
        {"libz.so.1", dev::RuntimeLoad::EntryPointsMissing},
        {"libsorv-no-such-runtime.so.0", dev::RuntimeLoad::Absent},
        {"/usr/lib/x86_64-linux-gnu/libfreenect.so.0.5", dev::RuntimeLoad::Absent},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(dev::CreateFreenectKinectV1Runtime({}, c.soname)->load(), c.load) << c.soname;
    }
}

// Needs a machine with no sensor attached. The library loads, so init succeeds, and the calls
// after it must fail or do nothing without a word.
TEST(FreenectRuntime, WithoutASensorNothingOpensAndNothingIsSaidPastTheStart)
{
    test::LogCapture log;
    CKinectV1 kinect(dev::CreateFreenectKinectV1Runtime({}));
    ASSERT_TRUE(kinect.init());
    EXPECT_FALSE(kinect.hasSensor());
    EXPECT_FALSE(kinect.connect());
    EXPECT_FALSE(kinect.start(KinectV1Option::Color640x480));
    kinect.update();
    // Counted after every call was made, so a line from connect, start or update would fail here.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, u"Kinect v1 を使用できます。");
}

// The third number of the size is the block's side, 1 here, so each source pixel gives one output
// pixel. Red and blue change places and alpha becomes 255.
TEST(FreenectRuntime, FramesBecomeTheInterfacesPixels)
{
    const uint8 rgb[] = {10, 20, 30, 200, 100, 0};
    uint8 bgra[8] = {};
    dev::WidenRGBToBGRA(rgb, {2, 1, 1}, bgra);
    EXPECT_EQ((std::vector<uint8>(bgra, bgra + 8)), (std::vector<uint8>{30, 20, 10, 255, 0, 100, 200, 255}));

    // A depth pixel is the millimetres times 8, which leaves three low bits free: 800 gives 6400
    // and 8191 gives 65528. 8192 would need 65536, one more than 16 bits hold, so it becomes 0 and
    // does not wrap.
    const uint16 millimetres[] = {0, 1, 800, 8191, 8192, 10000};
    uint16 depth[6] = {};
    dev::DepthMillimetresToPixels(millimetres, {6, 1, 1}, depth);
    EXPECT_EQ((std::vector<uint16>(depth, depth + 6)), (std::vector<uint16>{0, 8, 6400, 65528, 0, 0}))
        << "beyond 8191 mm is no reading";
}

TEST(FreenectRuntime, SmallerFramesTakeTheColourBlocksMeanAndTheDepthBlocksFirstReading)
{
    // A 4 x 2 source in two 2 x 2 blocks.
    struct Case
    {
        const char* what;
        std::array<uint8, 24> rgb;
        std::array<uint8, 8> bgra;
    };
    // Samples are laid out by rows, so a block takes two pixels of the first row and two of the
    // second. In the first case the left block's reds 0, 1, 2 and 3 average 1.5 and give 2; in the
    // second, 0.5 gives 1 but the right block's 0.25 gives 0.
    const Case colour[] = {
        {"means",
         {0, 10, 255, 1, 20, 255, /**/ 9, 9, 9, 9, 9, 9, /**/ 2, 30, 255, 3, 40, 255, /**/ 9, 9, 9, 9, 9, 9},
         {255, 25, 2, 255, 9, 9, 9, 255}},
        {"halves round up",
         {0, 0, 0, 1, 0, 0, /**/ 0, 0, 0, 0, 0, 0, /**/ 1, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 1, 1, 1},
         {0, 0, 1, 255, 0, 0, 0, 255}},
    };
    for (const Case& c : colour)
    {
        std::array<uint8, 8> out{};
        dev::WidenRGBToBGRA(c.rgb.data(), {4, 2, 2}, out.data());
        EXPECT_EQ(out, c.bgra) << c.what;
    }

    struct DepthCase
    {
        const char* what;
        std::array<uint16, 8> millimetres;
        std::array<uint16, 2> depth;
    };
    // The first block's corner is sample 0 and the second's is sample 2: 1000 and 500 mm give 8000
    // and 4000. A corner without a reading gives 0 even when its neighbours have one, so no depth
    // is borrowed across an edge.
    const DepthCase depths[] = {
        {"the top-left sample, not a mean of two surfaces", {1000, 3000, 500, 600, 3000, 3000, 700, 800}, {8000, 4000}},
        {"no reading stays no reading", {0, 3000, 0, 600, 3000, 3000, 700, 800}, {0, 0}},
        {"a sample beyond range is no reading", {9000, 100, 200, 300, 100, 100, 100, 100}, {0, 1600}},
    };
    for (const DepthCase& c : depths)
    {
        std::array<uint16, 2> out{};
        dev::DepthMillimetresToPixels(c.millimetres.data(), {4, 2, 2}, out.data());
        EXPECT_EQ(out, c.depth) << c.what;
    }
}

// A recording of one 640 x 480 colour frame whose pixel (x, y) is
// (x & 255, y & 255, 7), after one accelerometer state of (819, 0, -819).
void WriteRecording(const std::filesystem::path& folder)
{
    std::string ppm = "P6 640 480 255\n";
    for (int y = 0; y < 480; ++y)
    {
        for (int x = 0; x < 640; ++x)
        {
            ppm += char(x & 255);
            ppm += char(y & 255);
            ppm += char(7);
        }
    }
    test::WriteFileBytes(folder / "r-1.0-100-x.ppm", ppm);
    // The three axis values fill the first 6 of the 12 bytes in the machine's own byte order; the
    // others stay zero.
    char tilt[12] = {};
    const int16 accelerometer[3] = {819, 0, -819};
    std::memcpy(tilt, accelerometer, sizeof accelerometer);
    test::WriteFileBytes(folder / "a-1.0-100-x.dump", std::string_view(tilt, sizeof tilt));
    // The index sets the order of play: the accelerometer state comes before the frame, so it has
    // been played by the time the child sees colour and asks for gravity.
    test::WriteFileBytes(folder / "INDEX.txt", "a-1.0-100-x.dump\nr-1.0-100-x.ppm\n");
}

// Runs the child to its end; its exit status.
int RunChild(const std::filesystem::path& recording, const std::filesystem::path& report, int32 options)
{
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e)
    {
        // Both variables are left out of the copy because they are added below with values of
        // their own; with two entries of one name, which one the child reads would be uncertain.
        const std::string_view v(*e);
        if (v.rfind("FAKENECT_PATH=", 0) != 0 && v.rfind("LD_LIBRARY_PATH=", 0) != 0)
        {
            variables.emplace_back(v);
        }
    }
    variables.push_back("FAKENECT_PATH=" + recording.string());
    // The loader reads this path when a process starts, which is why the player needs a child and
    // cannot be swapped into the running test.
    variables.push_back(std::string("LD_LIBRARY_PATH=") + FAKENECT_LIBRARY_DIR);
    // Pointers are taken only after the last string is in place: a growing vector moves its
    // strings, and a short one's characters move with it.
    std::vector<char*> envp;
    for (std::string& v : variables)
    {
        envp.push_back(v.data());
    }
    envp.push_back(nullptr);
    std::string program = FAKENECT_CHILD;
    std::string file = report.string();
    std::string optionBits = std::to_string(options);
    char* argv[] = {program.data(), file.data(), optionBits.data(), nullptr};
    pid_t child = 0;
    // posix_spawn returns an error number, not -1, and does not search PATH, so the program has to
    // be a path.
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
    {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
    {
        return -1;
    }
    // A child ended by a signal has no exit status and reads as -1, which the caller's check for 0
    // refuses like any other failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FreenectRuntime, OnTheRecordingPlayerTheColourFrameArrivesRGBAAtEachSizeAndGravityInG)
{
    struct Case
    {
        int32 options;
        const char* size;
        // The last pixel: its block's mean of (x & 255, y & 255, 7), halves up.
        const char* lastPixel;
        const char* firstPixel;
    };
    // At 320 x 240 the last block covers x 638 and 639, which hold 126 and 127, and the mean 126.5
    // gives 127. At 80 x 60 it covers x 632 to 639, holding 120 to 127, and 123.5 gives 124; the
    // first block's 0 to 7 gives 3.5, so 4.
    const Case cases[] = {
        {KinectV1Option::Color640x480, "size 640 480", "pixel 127 223 7 255", "pixel 0 0 7 255"},
        {KinectV1Option::Color320x240, "size 320 240", "pixel 127 223 7 255", "pixel 1 1 7 255"},
        {KinectV1Option::Color80x60, "size 80 60", "pixel 124 220 7 255", "pixel 4 4 7 255"},
    };
    const std::filesystem::path folder = test::NewScratchFolder();
    WriteRecording(folder / "recording");
    for (const Case& c : cases)
    {
        const std::filesystem::path report = folder / ("report-" + std::to_string(c.options) + ".txt");
        ASSERT_EQ(RunChild(folder / "recording", report, c.options), 0) << c.size;
        std::istringstream lines(test::ReadFileBytes(report));
        std::vector<std::string> got;
        for (std::string line; std::getline(lines, line);)
        {
            got.push_back(line);
        }
        // A child whose start failed writes four lines and one that ran writes eight. The start
        // line is therefore checked before the full count, so that a failed start is reported as
        // such.
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got[0], "init 1");
        EXPECT_EQ(got[1], "sensor 1");
        ASSERT_EQ(got[2], "start 1") << c.size;
        ASSERT_EQ(got.size(), 8u);
        EXPECT_EQ(got[3], c.size);
        EXPECT_EQ(got[4], c.firstPixel) << c.size;
        EXPECT_EQ(got[5], c.lastPixel) << c.size;
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        std::string word;
        std::istringstream(got[6]) >> word >> x >> y >> z;
        EXPECT_EQ(word, "gravity");
        // 819 counts make 1 g, so the recorded (819, 0, -819) reads as (1, 0, -1).
        EXPECT_NEAR(x, 1.0, 1e-6);
        EXPECT_NEAR(y, 0.0, 1e-6);
        EXPECT_NEAR(z, -1.0, 1e-6);
        EXPECT_EQ(got[7], "end");
    }
}

using Flag = test::FakeFreenectLibrary::FlagSet;
constexpr Flag NearOn{FREENECT_NEAR_MODE, FREENECT_ON};
constexpr Flag NearOff{FREENECT_NEAR_MODE, FREENECT_OFF};

// Goes by both the answer and the calls that reached the library: a refusal by the sensor leaves
// its attempt in the list, while a request turned down earlier leaves the list empty.
TEST(FreenectRuntime, NearModeIsTheDepthCamerasFlagWhereTheLibraryHasIt)
{
    struct Case
    {
        const char* what;
        // What the library's flag call returns; no value stands for a library that lacks the call.
        std::optional<int> setFlagAnswer;
        dev::KinectV1Stream stream;
        bool depthOpen;
        uint32 flags;
        bool result;
        std::vector<Flag> set;
    };
    constexpr uint32 nearMode = dev::KinectV1NearModeFrameFlag;
    const Case cases[] = {
        {"a sensor that takes it", 0, dev::KinectV1Stream::Depth, true, nearMode, true, {NearOn}},
        {"no flags turn it off", 0, dev::KinectV1Stream::Depth, true, 0, true, {NearOff}},
        {"a sensor without near mode refuses it", -1, dev::KinectV1Stream::Depth, true, nearMode, false, {NearOn}},
        {"a library without the call", std::nullopt, dev::KinectV1Stream::Depth, true, nearMode, false, {}},
        {"the colour stream has no such flag", 0, dev::KinectV1Stream::Color, true, nearMode, false, {}},
        {"a depth stream not open", 0, dev::KinectV1Stream::Depth, false, nearMode, false, {}},
        {"a flag beside it that is not served", 0, dev::KinectV1Stream::Depth, true, nearMode | 0x10000, false, {}},
    };
    for (const Case& c : cases)
    {
        test::FakeFreenectLibrary library(c.setFlagAnswer);
        std::vector<std::string> lines;
        auto runtime = dev::CreateFreenectKinectV1RuntimeOn(
            [&lines](const std::string& line) { lines.push_back(line); }, library.opener());
        ASSERT_EQ(runtime->load(), dev::RuntimeLoad::Loaded) << c.what;
        ASSERT_TRUE(runtime->createSensor(0)) << c.what;
        // Depth is asked for here in every case, so the case without a depth stream differs only
        // in the stream not being opened.
        ASSERT_TRUE(runtime->initialize(dev::KinectV1Deliver::Color | dev::KinectV1Deliver::Depth)) << c.what;
        ASSERT_TRUE(runtime->openImageStream(dev::KinectV1Stream::Color, dev::KinectV1ImageType::Color,
                                             dev::KinectV1Resolution::Size640x480, 0, 2))
            << c.what;
        if (c.depthOpen)
        {
            ASSERT_TRUE(runtime->openImageStream(dev::KinectV1Stream::Depth, dev::KinectV1ImageType::Depth,
                                                 dev::KinectV1Resolution::Size640x480, 0, 2))
                << c.what;
        }
        EXPECT_EQ(runtime->setImageFrameFlags(c.stream, c.flags), c.result) << c.what;
        EXPECT_EQ(library.flagsSet(), c.set) << c.what;
        // Holds only if this is the one line the runtime reported, and it is expected just where
        // the call is lacking.
        const bool missingSaid =
            lines == std::vector<std::string>{"freenect_set_flag is not in this library: no near mode"};
        EXPECT_EQ(missingSaid, !c.setFlagAnswer.has_value()) << c.what;
        runtime.reset();
    }
}

// Near mode is an extra: a start goes on without it, and the stop turns off only what the start
// managed to turn on. The flag list grows over the library's whole life, so afterStop contains
// afterStart.
TEST(FreenectRuntime, AStartInNearModeSetsItAndTheStopTakesItOff)
{
    struct Case
    {
        const char* what;
        std::optional<int> setFlagAnswer;
        std::vector<Flag> afterStart;
        std::vector<Flag> afterStop;
    };
    const Case cases[] = {
        {"a sensor that takes it", 0, {NearOn}, {NearOn, NearOff}},
        {"a sensor that refuses it", -1, {NearOn}, {NearOn}},
        {"a library without the call", std::nullopt, {}, {}},
    };
    for (const Case& c : cases)
    {
        test::LogCapture log;
        test::FakeFreenectLibrary library(c.setFlagAnswer);
        {
            // Lives in an inner scope so that the component and its runtime are gone before the
            // library they were opened on.
            CKinectV1 kinect(dev::CreateFreenectKinectV1RuntimeOn({}, library.opener()));
            ASSERT_TRUE(kinect.init()) << c.what;
            EXPECT_TRUE(kinect.start(KinectV1Option::Depth640x480 | KinectV1Option::NearMode))
                << c.what << ": the sensor starts all the same";
            EXPECT_EQ(library.flagsSet(), c.afterStart) << c.what;
            kinect.stop();
            EXPECT_EQ(library.flagsSet(), c.afterStop) << c.what;
            EXPECT_TRUE(kinect.start(KinectV1Option::Depth640x480)) << c.what;
            kinect.stop();
            EXPECT_EQ(library.flagsSet(), c.afterStop) << c.what << ": a start without near mode sets nothing";
        }
    }
}

} // namespace
