// The song never plays on behind a box or a dialog of the file commands:
// each request notes whether the song was playing at the moment it showed.
#include "tests/editor/PanelEngine.hpp"

#include "platform/dialogs/MessageBoxStyle.hpp"
#include "platform/dialogs/ScriptedDialogs.hpp"

#include <functional>

namespace pd = sorv::platform::dialogs;
namespace fs = std::filesystem;
using sorv::test::PathText;

namespace {

// Stands between the editor and the scripted dialogs: it records the song's state for each request
// and passes the request on unchanged, so the answers stay those that the test has queued.
class PauseWitness final : public pd::DialogBackend
{
public:
    PauseWitness(pd::ScriptedDialogs& answers, std::function<bool()> songPlaying)
        : m_answers(answers), m_songPlaying(std::move(songPlaying))
    {
    }

    // Asking whether dialogs are available shows nothing, so it isn't recorded.
    bool available() override { return m_answers.available(); }
    // The comma operator finishes `note()` before the request is passed on. The state is thus
    // taken as the box shows, not after it was answered.
    int messageBox(const pd::MessageBoxRequest& request) override { return note(), m_answers.messageBox(request); }
    std::optional<std::string> openFile(const pd::FileDialogRequest& request) override
    {
        return note(), m_answers.openFile(request);
    }
    std::optional<std::string> saveFile(const pd::FileDialogRequest& request) override
    {
        return note(), m_answers.saveFile(request);
    }
    std::optional<std::string> chooseFolder(const pd::FolderDialogRequest& request) override
    {
        return note(), m_answers.chooseFolder(request);
    }
    std::optional<std::uint32_t> chooseColor(pd::ColorDialogRequest& request) override
    {
        return note(), m_answers.chooseColor(request);
    }
    std::optional<pd::FontDialogAnswer> chooseFont(const pd::FontDialogRequest& request) override
    {
        return note(), m_answers.chooseFont(request);
    }

    // For each request so far: was the song playing when it showed?
    std::vector<bool> playingAtEach;

private:
    void note() { playingAtEach.push_back(m_songPlaying()); }

    // Held by reference, so the scripted dialogs have to outlive the witness.
    pd::ScriptedDialogs& m_answers;
    std::function<bool()> m_songPlaying;
};

TEST(FileCommandPauseTest, EveryBoxAndDialogShowsWithTheSongPaused)
{
    sorv::test::PanelEngine engine;
    // The witness is made before the engine starts, so the editor is tested for null before its
    // song is asked.
    PauseWitness witness(engine.test.dialogs, [&] { return engine.editor && engine.editor->song.isPlaying(); });
    engine.test.backends.dialogs = [&]() -> pd::DialogBackend& { return witness; };
    engine.test.useReal<sorv::ISorvantDialog>();
    ASSERT_TRUE(engine.start());
    fumenta::Editor& editor = *engine.editor;
    engine.useSong(10.0);
    // The first file gives the reader a line to complain about. The second is a regular file used
    // as if it were a folder, so a save below it must fail.
    sorv::test::WriteFileBytes(engine.folder() / "errors.txt", "#FOO 1\n");
    sorv::test::WriteFileBytes(engine.folder() / "plain", "x");
    // A relayout is enough to mark the chart as modified, which makes the commands ask before they
    // drop it.
    const auto edit = [&] { editor.relayout(); };
    const auto answer = [&](int button) { engine.test.dialogs.pressButton(button); };

    struct Case
    {
        const char* what;
        std::function<void()> run;
        std::size_t requests;
    };
    const Case cases[] = {
        {"new on a modified chart", [&] { edit(), answer(pd::MessageBoxId::Cancel), editor.newFile(); }, 1},
        {"open", [&] { editor.openFile(); }, 1},
        {"open with reader errors",
         [&]
         {
             // The path answers the file dialog and No answers the box about the errors, which
             // makes the two requests this case expects.
             engine.test.dialogs.choosePath((engine.folder() / "errors.txt").string());
             answer(pd::MessageBoxId::No);
             editor.openFile();
         },
         2},
        {"save as", [&] { editor.saveFileAs(); }, 1},
        {"a failing save",
         [&]
         {
             editor.score.path = PathText(engine.folder() / "plain" / "chart.txt");
             editor.saveFile();
             // The path that can't be written is removed again, so that it doesn't carry over into
             // the later cases.
             editor.score.path.clear();
         },
         1},
        {"no simulator", [&] { editor.runSimulator(); }, 1},
        {"quit on a modified chart", [&] { edit(), answer(pd::MessageBoxId::Cancel), editor.mayQuit(); }, 1},
        {"the header editor", [&] { editor.openHeaderEditor(), editor.closeHeaderEditor(); }, 0},
    };
    for (const Case& c : cases)
    {
        witness.playingAtEach.clear();
        // A cancelled question leaves the chart modified. Without this reset, a later case such as
        // open could show one more box than it expects.
        editor.modified = false;
        editor.playMusic();
        ASSERT_TRUE(editor.song.isPlaying()) << c.what;
        c.run();
        // One comparison checks both the number of requests and that the song was paused at each.
        // The header editor shows no box, so its list is empty and the check below carries that
        // case.
        EXPECT_EQ(witness.playingAtEach, std::vector<bool>(c.requests, false)) << c.what;
        EXPECT_FALSE(editor.song.isPlaying()) << c.what;
    }
    EXPECT_EQ(engine.test.dialogs.unansweredCount(), 0u);
}

} // namespace
