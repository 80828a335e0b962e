// Device creation on the recording back end: adapter choice, fallbacks
// and their log lines.
#include "engine/graphics/D3D11Device.hpp"
#include "engine/core/INIReader.hpp"
#include "platform/gpu/RecordingBackend.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The values expected in a recorded CreateDevice call, as doubles because the recorder keeps its
// values so. NoAdapter stands in the first place, the adapter's; the other three are driver types
// and stand in the second.
constexpr double NoAdapter = -1;
constexpr double Unknown = 0;
constexpr double Hardware = 1;
constexpr double Warp = 5;

// Each test writes a config text, lets D3D11Device create itself on a recording back end, and then
// compares the recorded creation tries and the captured log.
class D3D11DeviceTest : public ::testing::Test
{
protected:
    // Each call writes into a new folder, so no case reads the settings of another. An empty text
    // gives an empty file, which leaves the device its defaults.
    INIReader settings(const std::string& text)
    {
        const auto path = test::NewScratchFolder() / "config.ini";
        test::WriteFileBytes(path, text);
        return INIReader(test::PathText(path), false);
    }

    // The (adapter, driver type, flags) of every creation try.
    static std::vector<std::vector<double>> tries(gpu::RecordingBackend& backend)
    {
        // The order of the calls is kept and failed tries are included, so a comparison with this
        // list checks the whole chain of fallbacks.
        std::vector<std::vector<double>> result;
        for (const gpu::CallRecord& record : backend.recorder().calls(gpu::Call::CreateDevice))
        {
            result.push_back(record.values);
        }
        return result;
    }

    // Only lines of level Info, in the order logged. Warnings and failures are left out and have
    // to be checked with log.contains.
    std::vector<String> infoLines() const
    {
        std::vector<String> lines;
        for (const test::LoggedLine& line : log.lines())
        {
            if (line.level == LogLevel::Info)
            {
                lines.push_back(line.text);
            }
        }
        return lines;
    }

    // Small is listed first but has less video memory, so the listed order and the sorted order
    // differ: index 0 in the settings means Large, which is adapter 1 here. The ull suffixes are
    // needed, as 2048 << 20 is 2^31 and does not fit a 32 bit int.
    static gpu::RecordingSetup twoAdapters()
    {
        gpu::RecordingSetup setup;
        setup.adapters = {gpu::AdapterDesc{"Small", 0x8086, 1, 256ull << 20, 0, 1ull << 30},
                          gpu::AdapterDesc{"Large", 0x1234, 2, 2048ull << 20, 0, 512ull << 20}};
        return setup;
    }

    // Shared by all cases of a test, so each loop clears it before the next case.
    test::LogCapture log;
};

// Shows that two orders are in use: the log lists the adapters as the back end gives them, while
// uAdapterIndex counts in the list sorted by video memory.
TEST_F(D3D11DeviceTest, AdaptersAreLoggedInTheirOrderAndTheIndexPicksFromTheSortedList)
{
    gpu::RecordingBackend backend(twoAdapters());
    D3D11Device device;
    ASSERT_TRUE(device.create(backend, settings("[D3D11]\nuAdapterIndex=0\n")));

    // ElementsAre compares the whole list, so an added, dropped or moved Info line fails the test.
    // The number in the line about the user's choice is the index from the settings, not the place
    // in the log above it.
    EXPECT_THAT(infoLines(), ElementsAre(u"libGL.so.1 をロードしました。", u"グラフィックスアダプター:",
                                         u"[0] Small (VRAM: 256MiB, System: 0B, Shared: 1GiB)",
                                         u"[1] Large (VRAM: 2GiB, System: 0B, Shared: 512MiB)",
                                         u"ユーザによって指定されたグラフィックスアダプター: [0]",
                                         u"グラフィックスデバイスを作成します。",
                                         u"Direct3D 11 driver type: Hardware (feature level: 11_0)"));
    // Index 0 of the sorted list is the adapter with more video memory.
    EXPECT_THAT(tries(backend), ElementsAre(ElementsAre(1, Unknown, 0)));
    // Its vendor is none of the three that multisample.
    EXPECT_FALSE(device.isMultisampleAllowed());
    EXPECT_EQ(device.getFeatureLevel(), gpu::FeatureLevel::Level_11_0);
}

// Makes the first few creation calls fail and checks which tries follow, which device comes out
// and what is logged last.
TEST_F(D3D11DeviceTest, FallbacksRunInTheirFixedOrder)
{
    // failures counts the CreateDevice calls that fail from the first one on. tries lists every
    // expected call, including the one that succeeds, and lastLine is the last Info line.
    struct Case
    {
        const char* what;
        std::string config;
        int failures;
        bool created;
        bool multisampleAllowed;
        std::vector<std::vector<double>> tries;
        const char16_t* lastLine;
    };
    // The full chain is the chosen adapter with flags 0 and then 9, the hardware twice without an
    // adapter, and WARP twice. Three failures without an index use up both hardware tries and the
    // first WARP try, so the fourth call succeeds. With an index all six can fail, and the last
    // Info line is then the announcement of the WARP try, as no driver type is logged. Index 1 is
    // Small, adapter 0, and index 2 is past the two adapters.
    const Case cases[] = {
        {"default hardware",
         "",
         0,
         true,
         true,
         {{NoAdapter, Hardware, 0}},
         u"Direct3D 11 driver type: Hardware (feature level: 11_0)"},
        {"chosen adapter fails twice",
         "[D3D11]\nuAdapterIndex=1\n",
         2,
         true,
         true,
         {{0, Unknown, 0}, {0, Unknown, 9}, {NoAdapter, Hardware, 0}},
         u"Direct3D 11 driver type: Hardware (feature level: 11_0)"},
        {"index past the list is ignored",
         "[D3D11]\nuAdapterIndex=2\n",
         0,
         true,
         true,
         {{NoAdapter, Hardware, 0}},
         u"Direct3D 11 driver type: Hardware (feature level: 11_0)"},
        {"hardware fails, WARP second try",
         "",
         3,
         true,
         false,
         {{NoAdapter, Hardware, 0}, {NoAdapter, Hardware, 0}, {NoAdapter, Warp, 0}, {NoAdapter, Warp, 0}},
         u"Direct3D 11 driver type: WARP (feature level: 11_0)"},
        {"WARP asked for skips the hardware, adapter index or not",
         "[D3D11]\nuAdapterIndex=1\neDriverType=WARP\n",
         0,
         true,
         false,
         {{NoAdapter, Warp, 0}},
         u"Direct3D 11 driver type: WARP (feature level: 11_0)"},
        {"the driver type is case-sensitive",
         "[D3D11]\neDriverType=warp\n",
         0,
         true,
         true,
         {{NoAdapter, Hardware, 0}},
         u"Direct3D 11 driver type: Hardware (feature level: 11_0)"},
        {"everything fails",
         "[D3D11]\nuAdapterIndex=0\n",
         6,
         false,
         false,
         {{1, Unknown, 0},
          {1, Unknown, 9},
          {NoAdapter, Hardware, 0},
          {NoAdapter, Hardware, 0},
          {NoAdapter, Warp, 0},
          {NoAdapter, Warp, 0}},
         u"D3D_DRIVER_TYPE_WARP デバイスの作成を試みます。"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.clear();
        gpu::RecordingSetup setup = twoAdapters();
        // Under the vendor 0x1234 of twoAdapters the first test finds multisampling refused. This
        // one replaces it so that the cases which end on hardware can expect it allowed, and those
        // on WARP not.
        setup.adapters[1].vendorId = 0x10DE;
        // A new back end for each case, so that neither unused failures nor recorded calls carry
        // over.
        gpu::RecordingBackend backend(setup);
        backend.recorder().fail(gpu::Call::CreateDevice, c.failures);
        D3D11Device device;
        EXPECT_EQ(device.create(backend, settings(c.config)), c.created);
        EXPECT_EQ(device.isMultisampleAllowed(), c.multisampleAllowed);
        EXPECT_THAT(tries(backend), ElementsAreArray(c.tries));
        // Calling back() on an empty list is undefined, so the case stops here if nothing was
        // logged.
        ASSERT_FALSE(infoLines().empty());
        EXPECT_EQ(infoLines().back(), c.lastLine);
        EXPECT_EQ(log.contains(LogLevel::Fail, u"D3D11 デバイスの作成に失敗しました。"), !c.created);
    }
}

// A restart is the last resort after hardware and WARP have both failed, and it happens at most
// once: a program that was itself started again does not ask for another.
TEST_F(D3D11DeviceTest, TheProgramStartsAgainOnlyWhenWarpFailsOnTheLoadedDriverAndTheNewStartTriesOnlyWarp)
{
    constexpr const char16_t* StartingAgain = u"CPU レンダラーで WARP デバイスを作成するため、起動し直します。";
    constexpr const char16_t* StartedAgain =
        u"ハードウェアのグラフィックスデバイスを作成できなかったため、CPU レンダラーで起動し直しました。";
    // hardwareFailedBefore marks the program as the one already started again. restartHandedIn
    // says whether create gets a function to call for a restart, and restarts how often it must
    // call it.
    struct Case
    {
        const char* what;
        int failures;
        bool hardwareFailedBefore;
        bool restartHandedIn;
        bool created;
        std::vector<std::vector<double>> tries;
        int restarts;
    };
    // Four failures use up two hardware and two WARP tries, and only then is the restart called.
    // After a restart the hardware is skipped, so two failures are enough to end it. That last
    // case hands in a restart function as well, to show that it is not called; otherwise a failing
    // WARP would start the program over and over.
    const Case cases[] = {
        {"hardware made", 0, false, true, true, {{NoAdapter, Hardware, 0}}, 0},
        {"hardware fails, WARP made",
         2,
         false,
         true,
         true,
         {{NoAdapter, Hardware, 0}, {NoAdapter, Hardware, 0}, {NoAdapter, Warp, 0}},
         0},
        {"both fail: a new start",
         4,
         false,
         true,
         false,
         {{NoAdapter, Hardware, 0}, {NoAdapter, Hardware, 0}, {NoAdapter, Warp, 0}, {NoAdapter, Warp, 0}},
         1},
        {"both fail, nothing to start again",
         4,
         false,
         false,
         false,
         {{NoAdapter, Hardware, 0}, {NoAdapter, Hardware, 0}, {NoAdapter, Warp, 0}, {NoAdapter, Warp, 0}},
         0},
        {"the new start", 0, true, false, true, {{NoAdapter, Warp, 0}}, 0},
        {"the new start whose WARP fails ends", 2, true, true, false, {{NoAdapter, Warp, 0}, {NoAdapter, Warp, 0}}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.clear();
        gpu::RecordingBackend backend;
        backend.recorder().fail(gpu::Call::CreateDevice, c.failures);
        int restarts = 0;
        // Without a function the restart member stays empty, and create has to cope with having
        // nothing to call.
        SoftwareDeviceRestart restart{c.hardwareFailedBefore, {}};
        if (c.restartHandedIn)
        {
            // Counts the calls and returns an error text, as a restart that did not take place
            // would. Since it returns, create must log the text and go on to report that no device
            // was made.
            restart.restart = [&restarts]
            {
                ++restarts;
                return std::string("exec refused");
            };
        }
        D3D11Device device;
        EXPECT_EQ(device.create(backend, settings(""), restart), c.created);
        EXPECT_THAT(tries(backend), ElementsAreArray(c.tries));
        EXPECT_EQ(restarts, c.restarts);
        // The announcement and the failure of the restart appear together, and only in the case
        // that calls it.
        EXPECT_EQ(log.contains(LogLevel::Warning, StartingAgain), c.restarts == 1);
        EXPECT_EQ(log.contains(LogLevel::Fail, u"CPU レンダラーで起動し直せませんでした: exec refused"),
                  c.restarts == 1);
        // Depends only on how the program was started, so it is logged even when the WARP device
        // then fails too.
        EXPECT_EQ(log.contains(LogLevel::Warning, StartedAgain), c.hardwareFailedBefore);
        EXPECT_EQ(log.contains(LogLevel::Fail, u"D3D11 デバイスの作成に失敗しました。"), !c.created);
        // The reason the WARP device was not made, from the back end.
        EXPECT_EQ(log.contains(LogLevel::Fail,
                               u"D3D_DRIVER_TYPE_WARP デバイスを作成できませんでした: the recording fails the device"),
                  !c.created);
    }
}

// Creation needs the device library, then the factory library, then the factory. Each case breaks
// one of these and expects creation to stop before any CreateDevice call.
TEST_F(D3D11DeviceTest, MissingLibrariesAndFactoryEndTheCreation)
{
    // The state of both libraries and of the factory, with the level and text of the one line that
    // tells this failure from the others.
    struct Case
    {
        gpu::LoadStatus deviceLibrary;
        gpu::LoadStatus factoryLibrary;
        bool factoryFails;
        LogLevel level;
        const char16_t* line;
    };
    // A missing library gives a line with libGL.so.1 in both roles, so the level and the rest of
    // the text tell them apart: Error for the device library, Fail for the factory's.
    const Case cases[] = {
        {gpu::LoadStatus::LibraryMissing, gpu::LoadStatus::Loaded, false, LogLevel::Error,
         u"libGL.so.1 が見つかりませんでした。"},
        {gpu::LoadStatus::EntryPointMissing, gpu::LoadStatus::Loaded, false, LogLevel::Error,
         u"D3D11CreateDevice が見つかりませんでした。"},
        {gpu::LoadStatus::Loaded, gpu::LoadStatus::LibraryMissing, false, LogLevel::Fail, u"libGL.so.1 のロードに失敗"},
        {gpu::LoadStatus::Loaded, gpu::LoadStatus::EntryPointMissing, false, LogLevel::Fail,
         u"CreateDXGIFactory1 のロードに失敗"},
        {gpu::LoadStatus::Loaded, gpu::LoadStatus::Loaded, true, LogLevel::Fail, u"failed : CreateDXGIFactory1()"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ToUTF8(c.line));
        log.clear();
        gpu::RecordingSetup setup;
        setup.deviceLibrary = c.deviceLibrary;
        setup.factoryLibrary = c.factoryLibrary;
        gpu::RecordingBackend backend(setup);
        if (c.factoryFails)
        {
            backend.recorder().fail(gpu::Call::CreateFactory);
        }
        D3D11Device device;
        EXPECT_FALSE(device.create(backend, settings("")));
        EXPECT_TRUE(log.contains(c.level, c.line));
        // The adapter selector is reached only once the device library is loaded. The first two
        // cases end before it and must not log its failure; the other three fail inside it.
        const bool selectorFailed = c.deviceLibrary == gpu::LoadStatus::Loaded;
        EXPECT_EQ(log.contains(LogLevel::Fail, u"failed : adapterSelector.init()"), selectorFailed);
        EXPECT_EQ(backend.recorder().count(gpu::Call::CreateDevice), 0);
        // A failed creation leaves no device behind.
        EXPECT_EQ(device.getDevice(), nullptr);
    }
}

// Checks the text of a level on its own and then in the log line of a created device.
TEST_F(D3D11DeviceTest, FeatureLevelsAsText)
{
    EXPECT_EQ(FeatureLevelToString(gpu::FeatureLevel::Level_10_1), u"10_1");
    // A value the function has no text for gives UNKNOWN, so a log line can still be written.
    EXPECT_EQ(FeatureLevelToString(static_cast<gpu::FeatureLevel>(0x9300)), u"UNKNOWN");
    gpu::RecordingSetup setup;
    // The back end is set to a lower level than the 11_0 of the other tests, to show that the log
    // line reports the level of the device that was made and not a fixed text.
    setup.featureLevel = gpu::FeatureLevel::Level_10_0;
    gpu::RecordingBackend backend(setup);
    D3D11Device device;
    ASSERT_TRUE(device.create(backend, settings("")));
    EXPECT_TRUE(log.contains(LogLevel::Info, u"Direct3D 11 driver type: Hardware (feature level: 10_0)"));
}

} // namespace
} // namespace sorv
