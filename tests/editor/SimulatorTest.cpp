// The simulator command: a stub simulator records its working directory and
// arguments, written whole to a file and renamed into place, so the test
// waits for the file and never for a clock.
#include "tests/editor/FileCommandFixture.hpp"

#include "tests/support/HelperReport.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <functional>

using namespace fumenta::test;
using sorv::test::PathText;
namespace fs = std::filesystem;

namespace {

const std::string SimulatorMissing = "box シミュレーターが存在しません。";

class SimulatorTest : public FileCommandFixture
{
protected:
    // A stub simulator in "sim dir" of the folder that writes its record
    // to the report file.
    fs::path writeSimulator(fs::perms permissions = fs::perms::owner_all) const
    {
        const fs::path program = folder / "sim dir" / "run.sh";
        const std::string part = report().string() + ".part";
        sorv::test::WriteFileBytes(program, "#!/bin/sh\n"
                                            "{ printf 'cwd=%s\\n' \"$(pwd -P)\"\n"
                                            "  for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done\n"
                                            "  echo end; } > '" +
                                                part + "'\nmv '" + part + "' '" + report().string() + "'\n");
        fs::permissions(program, permissions);
        return program;
    }
    fs::path report() const { return folder / "report.txt"; }
    std::string expectedReport(const fs::path& chart) const
    {
        return "cwd=" + fs::canonical(folder / "sim dir").string() + "\narg=" + chart.string() + "\nend\n";
    }
};

TEST_F(SimulatorTest, TheSimulatorGetsTheChartPathWholeInItsOwnFolder)
{
    struct Case
    {
        const char* chartName;
        bool relativeSimulator;
        // The chart has no path yet: it is saved as first.
        bool saveAs;
    };
    const Case cases[] = {
        {"my chart.txt", false, false},
        {"say \"hi\" and \\ .txt", true, false},
        {"$(touch pwned) `touch pwned`.txt", false, true},
        {"a 'b'.txt", true, true},
    };
    for (const Case& c : cases)
    {
        restart();
        const fs::path program = writeSimulator();
        const fs::path chart = folder / "charts" / c.chartName;
        fs::create_directories(chart.parent_path());
        editChart();
        std::vector<std::string> expected;
        if (c.saveAs)
        {
            choose(chart);
            expected.push_back("save 名前をつけて保存");
        }
        else
        {
            editor->score.path = PathText(chart);
        }
        {
            const sorv::test::WorkingDirectoryScope inFolder(folder);
            editor->simulatorPath = c.relativeSimulator ? sorv::String(u"sim dir/run.sh") : PathText(program);
            editor->runSimulator();
        }

        EXPECT_EQ(sorv::test::WaitForHelperReport(report()), expectedReport(chart)) << c.chartName;
        EXPECT_EQ(shown(), expected) << c.chartName;
        // A chart that has its file is not saved first: the simulator reads
        // what was last saved.
        EXPECT_EQ(fs::exists(chart), c.saveAs) << c.chartName;
        EXPECT_EQ(editor->modified, !c.saveAs) << c.chartName;
        EXPECT_FALSE(fs::exists(folder / "sim dir" / "pwned")) << c.chartName;
        EXPECT_FALSE(fs::exists(folder / "pwned")) << c.chartName;
    }
}

TEST_F(SimulatorTest, NoProgramToStartShowsTheMessageAndSavesNothing)
{
    struct Case
    {
        const char* what;
        std::function<sorv::String()> simulator;
    };
    const Case cases[] = {
        {"empty", [] { return sorv::String(); }},
        {"missing", [this] { return PathText(folder / "sim dir" / "run.sh"); }},
        {"a folder",
         [this]
         {
             fs::create_directories(folder / "sim dir");
             return PathText(folder / "sim dir");
         }},
        {"not executable", [this] { return PathText(writeSimulator(fs::perms::owner_read | fs::perms::owner_write)); }},
        {"an embedded resource", [] { return sorv::String(u"/2000"); }},
    };
    for (const Case& c : cases)
    {
        restart();
        editChart();
        editor->simulatorPath = c.simulator();
        editor->runSimulator();
        EXPECT_EQ(shown(), std::vector<std::string>{SimulatorMissing}) << c.what;
        EXPECT_TRUE(editor->score.path.isEmpty()) << c.what;
        EXPECT_TRUE(editor->modified) << c.what;
    }
}

TEST_F(SimulatorTest, AChartThatStillHasNoFileIsNotHandedOver)
{
    editor->simulatorPath = PathText(writeSimulator());
    editChart();
    // The save dialog is cancelled, then the save fails.
    editor->runSimulator();
    const fs::path unwritable = unwritablePath();
    choose(unwritable);
    editor->runSimulator();
    EXPECT_EQ(shown(), (std::vector<std::string>{"save 名前をつけて保存", "save 名前をつけて保存",
                                                 UnwritableSaveBox(unwritable)}));
    EXPECT_TRUE(editor->score.path.isEmpty());
    // Had either refused start gone ahead, it would have begun before this
    // one and its record (with an empty argument) would all but surely be
    // the one found.
    const fs::path chart = folder / "chart.txt";
    editor->score.path = PathText(chart);
    editor->runSimulator();
    EXPECT_EQ(sorv::test::WaitForHelperReport(report()), expectedReport(chart));
}

} // namespace
