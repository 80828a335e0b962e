/*
 * Starts an engine inside a scratch working directory and checks which settings of
 * "Engine/config.ini" change the start, and how a path on the command line changes the working
 * directory. The folder and its file have to be in place before the engine starts, so each test
 * sets them up first. The fakes answer for the components and write their calls to a journal, so a
 * test tells how far the start came by looking for a call's name there.
 */
#include "engine/core/FileSystem.hpp"
#include "engine/core/INIReader.hpp"
#include "engine/core/ISorvantCommandLine.hpp"
#include "engine/startup/EngineMain.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sorv;

namespace {

// Matches the whole name, so "Sound.init" does not find a longer entry that contains it.
bool Called(const test::FakeJournal& journal, const std::string& name)
{
    // Held in a local so that begin and end belong to the same list.
    const auto calls = journal.calls();
    return std::find(calls.begin(), calls.end(), name) != calls.end();
}

// A scratch folder as the working directory, with "Engine/config.ini"
// holding the text (none for null).
struct ConfigFileFolder
{
    // The members below are initialised before this body runs, so the folder is already the
    // working directory when the file is written into it.
    explicit ConfigFileFolder(const char* file)
    {
        if (file)
        {
            test::WriteFileBytes(path / "Engine" / "config.ini", file);
        }
    }
    // Has to stay declared before the scope, which is constructed from it.
    std::filesystem::path path = test::NewScratchFolder();
    test::WorkingDirectoryScope scope{path};
};

} // namespace

// The splash is on by default, and only "false" turns it off, in any case and with blanks around
// it: "False " counts. "0" and an empty value are no booleans and leave the default, as does the
// same key under another section.
TEST(EngineConfigFile, DisplaySplashTakesOnlyABooleanText)
{
    struct Case
    {
        const char* file; // "Engine/config.ini"; null for none
        bool splash;
    };
    const Case cases[] = {
        {nullptr, true},
        {"[Window]\nbDisplaySplash=false\n", false},
        {"[Window]\nbDisplaySplash=False \n", false},
        {"[Window]\nbDisplaySplash=true\n", true},
        {"[Window]\nbDisplaySplash=0\n", true},
        {"[Window]\nbDisplaySplash=\n", true},
        {"[Sound]\nbDisplaySplash=false\n", true},
    };
    for (const Case& c : cases)
    {
        // Declared before the engine, so the working directory is set when it starts and is kept
        // until it is gone.
        const ConfigFileFolder folder(c.file);
        test::TestEngine t;
        ASSERT_TRUE(t.start());
        EXPECT_EQ(Called(t.journal, "Splash.start"), c.splash) << (c.file ? c.file : "no file");
    }
}

// The sound component is made to fail in each case, so the start succeeds only where the file says
// "true", again whatever its case and blanks. "1" is no boolean and leaves the default, which is
// to fail.
TEST(EngineConfigFile, IgnoreSoundErrorLetsTheStartGoOnWithoutSound)
{
    struct Case
    {
        const char* file;
        bool started;
    };
    const Case cases[] = {
        {nullptr, false},
        {"[Sound]\nbIgnoreError=true\n", true},
        {"[Sound]\nbIgnoreError= TRUE\n", true},
        {"[Sound]\nbIgnoreError=false\n", false},
        {"[Sound]\nbIgnoreError=1\n", false},
    };
    for (const Case& c : cases)
    {
        const ConfigFileFolder folder(c.file);
        test::TestEngine t;
        // The answer must be set before the start, which is when the component is initialised.
        t.journal.answer("Sound.init", false);
        EXPECT_EQ(t.start(), c.started) << (c.file ? c.file : "no file");
        EXPECT_EQ(t.log.contains(LogLevel::Warning, u"サウンドデバイスは使用できません。"), c.started);
        // The media player is initialised after the sound, so its call shows that the start went
        // past the failure and did not merely report success.
        EXPECT_EQ(Called(t.journal, "MediaPlayer.init"), c.started);
    }
}

// The same file is seen in two ways: getINI() gives its text as written, here "2", while get()
// gives the registered setting, which stays "true" although the file says "false".
TEST(EngineConfigFile, RegisteredSettingsAreNotReadFromTheFile)
{
    const std::filesystem::path folder = test::NewScratchFolder();
    test::WorkingDirectoryScope scope(folder);
    test::WriteFileBytes(folder / "Engine" / "config.ini", "[Logger]\nOutputLevel=2\n[Profiler]\nbWarning=false\n");
    test::TestEngine t;
    ASSERT_TRUE(t.start());
    ISorvantConfig* config = SorvantEngine::GetConfig();
    EXPECT_EQ(config->getINI().get(u"Logger.OutputLevel"), u"2");
    EXPECT_EQ(config->get(u"Profiler.bWarning"), u"true");
}

namespace {

// Stands in for the process's own arguments, which a test cannot choose. The reference returned by
// getArgs() is to its own array and lasts as long as the component.
class GivenCommandLine final : public ISorvantCommandLine
{
public:
    explicit GivenCommandLine(Array<String> args) : m_args(std::move(args)) {}
    const Array<String>& getArgs() const override { return m_args; }

private:
    Array<String> m_args;
};

} // namespace

// The folder moves only for exactly one argument after the program's name, and only if that path
// exists, be it a file or a folder. The same chart given twice makes three entries, so nothing
// moves.
TEST(EngineConfigFile, OneExistingPathArgumentMakesTheProgramsFolderTheWorkingDirectory)
{
    const std::filesystem::path folder = test::NewScratchFolder();
    test::WriteFileBytes(folder / "chart.txt", "#TITLE x\n");
    const String chart = test::PathText(folder / "chart.txt");
    const String programFolder = FileSystem::ParentPath(FileSystem::ExecutablePath());
    struct Case
    {
        Array<String> args;
        bool moves;
    };
    const Case cases[] = {
        {{u"fumenta", chart}, true},
        {{u"fumenta", test::PathText(folder)}, true},
        {{u"fumenta"}, false},
        {{u"fumenta", test::PathText(folder / "missing.txt")}, false},
        {{u"fumenta", chart, chart}, false},
    };
    for (const Case& c : cases)
    {
        // Set anew for each case, since a run before it may have moved the working directory.
        test::WorkingDirectoryScope scope(folder);
        test::TestEngine t;
        t.factories.set<ISorvantCommandLine>([&] { return new GivenCommandLine(c.args); });
        String directory;
        // Read inside main, so it is the directory the application itself would see.
        ASSERT_EQ(RunEngine(t.factories, [&] { directory = FileSystem::FullPath(u"."); }), 0);
        EXPECT_EQ(directory, c.moves ? programFolder : FileSystem::FullPath(test::PathText(folder)))
            << ToUTF8(directory);
    }
}

// The driver type is compared exactly: "WARP" asks for the CPU renderer and "warp" does not. A
// start made again asks for it even when the file says "Hardware".
TEST(EngineConfigFile, TheWARPDriverTypeOrAStartMadeAgainForItAsksForTheCPURendererBeforeTheWindow)
{
    struct Case
    {
        const char* file;
        bool startedAgain;
        bool asked;
    };
    const Case cases[] = {
        {nullptr, false, false},
        {"[D3D11]\neDriverType=WARP\n", false, true},
        {"[D3D11]\neDriverType=warp\n", false, false},
        {"[D3D11]\neDriverType=Hardware\n", false, false},
        {"[D3D11]\nuAdapterIndex=1\neDriverType=WARP\n", false, true},
        // The start after a failed hardware device, whatever the settings.
        {nullptr, true, true},
        {"[D3D11]\neDriverType=Hardware\n", true, true},
    };
    for (const Case& c : cases)
    {
        const ConfigFileFolder folder(c.file);
        test::TestEngine t;
        // The reference to the case stays valid because the array outlives the engine.
        t.backends.startedAgainForSoftwareRenderer = [&c] { return c.startedAgain; };
        ASSERT_TRUE(t.start());
        const auto calls = t.journal.calls();
        const auto asked = std::find(calls.begin(), calls.end(), "PreferSoftwareRenderer");
        // An assertion that stops the test, because the lines below read the neighbours of the
        // entry found.
        ASSERT_EQ(asked != calls.end(), c.asked) << (c.file ? c.file : "no file");
        if (c.asked)
        {
            // Once the configuration is read, before the splash's thread and the window.
            EXPECT_EQ(*(asked - 1), "Config.init");
            EXPECT_EQ(*(asked + 1), "Splash.start");
        }
    }
}
