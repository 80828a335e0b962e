// The question before the program ends: an unsaved chart is lost only when
// the user says so.
#include "tests/editor/FileCommandFixture.hpp"

using namespace fumenta::test;
using sorv::test::PathText;
namespace fs = std::filesystem;

namespace {

class QuitTest : public FileCommandFixture
{
};

// Each case fills expected in the order the dialogs should appear: the question, the save dialog,
// then the failure box. The comparison at the end checks that order too.
TEST_F(QuitTest, TheProgramEndsOnlyOnceTheChangesAreSavedOrGivenUp)
{
    enum class Answer
    {
        None,
        Yes,
        No,
        Cancel,
        Closed,
    };
    struct Case
    {
        const char* what;
        Answer answer;
        bool hasPath;
        // The save dialog's answer (for a chart without a path) or the
        // chart's path: "" none, "ok" a writable file, "bad" one below a
        // regular file.
        const char* target;
        bool mayQuit;
        bool saved;
    };
    const Case cases[] = {
        {"unmodified", Answer::None, true, "ok", true, false},
        {"Yes, saved to its path", Answer::Yes, true, "ok", true, true},
        {"Yes, saved as", Answer::Yes, false, "ok", true, true},
        {"Yes, save dialog cancelled", Answer::Yes, false, "", false, false},
        {"Yes, the save fails", Answer::Yes, true, "bad", false, false},
        {"No", Answer::No, true, "ok", true, false},
        {"Cancel", Answer::Cancel, true, "ok", false, false},
        {"box closed", Answer::Closed, true, "ok", false, false},
    };
    for (const Case& c : cases)
    {
        // Cases share the name own.txt, and some that expect no file come after cases that wrote
        // it, so each must start over before folder is read.
        restart();
        const fs::path own = folder / "own.txt";
        const std::string target = c.target;
        // An empty target gives an empty path. Nothing is then chosen for the save dialog, which
        // stands for cancelling it.
        const fs::path path = target == "ok" ? own : target == "bad" ? unwritablePath() : fs::path();
        editChart();
        std::vector<std::string> expected;
        if (c.answer == Answer::None)
        {
            // Clearing the flag by hand leaves the edit in the chart but gives mayQuit() nothing
            // to ask about, so expected stays empty.
            editor->modified = false;
        }
        else
        {
            // The reply has to be set up before mayQuit() runs, because the box is shown and
            // answered within that call.
            expected.push_back("box 譜面が変更されています。保存しますか？");
            c.answer == Answer::Closed ? dialogs().closeBox()
                                       : press(c.answer == Answer::Yes  ? Reply::Yes
                                               : c.answer == Answer::No ? Reply::No
                                                                        : Reply::Cancel);
        }
        if (c.hasPath)
        {
            editor->score.path = PathText(path);
        }
        if (c.answer == Answer::Yes && !c.hasPath)
        {
            expected.push_back("save 名前をつけて保存");
            if (!path.empty())
            {
                choose(path);
            }
        }
        if (c.answer == Answer::Yes && target == "bad")
        {
            expected.push_back(UnwritableSaveBox(path));
        }

        EXPECT_EQ(editor->mayQuit(), c.mayQuit) << c.what;

        EXPECT_EQ(shown(), expected) << c.what;
        EXPECT_EQ(fs::exists(own), c.saved) << c.what;
        // The flag outlives any answer that wrote no file. After "No" the program may quit, yet
        // modified is still true.
        EXPECT_EQ(editor->modified, c.answer != Answer::None && !c.saved) << c.what;
        EXPECT_TRUE(holdsTheEdit()) << c.what;
    }
}

} // namespace
