// The file commands and the header editor on the test engine: what the user
// is asked, what is saved where, and when the chart is replaced.
#include "tests/editor/FileCommandFixture.hpp"

#include "app/editor/OpenErrorText.hpp"
#include "tests/support/LogCapture.hpp"

#include <optional>

using namespace fumenta;
using namespace fumenta::test;
using sorv::test::PathText;
namespace fs = std::filesystem;

namespace {

// Runs the editor's new, open, save and header commands and compares the dialogs shown, the
// editor's state and the files on disk with what is expected. A test prepares the chart, hands any
// answers to press and choose before the command runs, and then reads shown(), whose strings begin
// with the kind of dialog: box, save or open. Comparing the whole list checks the order of the
// dialogs as well as their number. editChart leaves a mark that holdsTheEdit looks for in the open
// chart and savedWithTheEdit in a file, which tells a kept chart from a replaced one.
const std::string Question = "box 譜面が変更されています。保存しますか？";
const std::string SaveDialog = "save 名前をつけて保存";
const std::string OpenDialog = "open 開く";

// Adds nothing to the fixture; it only gives the tests below their suite name.
class FileCommandTest : public FileCommandFixture
{
};

// Both commands replace the chart, so one table of cases runs through each of them; only Open goes
// on to a dialog of its own.
enum class Command
{
    New,
    Open,
};

// Which path the chart has before a command runs, None being an empty path. The save test also
// uses it for the save dialog's answer.
enum class ChartPath
{
    None,
    Writable,
    Unwritable,
};

TEST_F(FileCommandTest, NewAndOpenSettleAModifiedChartBeforeReplacingIt)
{
    struct Case
    {
        const char* what;
        bool modified;
        Reply reply;
        ChartPath path;
        // Where the save dialog's answer goes; none: the dialog is cancelled.
        bool saveDialogAnswered;
        // Whether the command goes through. It also decides if the open dialog is expected at all,
        // since that dialog comes only after the modified chart has been settled.
        bool replaced;
    };
    // In the unmodified row the reply is never pressed. With Open, the row "Yes without a path" is
    // the longest: the question, the save dialog answered with chosen.txt, then the open dialog
    // answered with opened.txt.
    const Case cases[] = {
        {"unmodified: nothing asked", false, Reply::Yes, ChartPath::Writable, false, true},
        {"Yes with a path", true, Reply::Yes, ChartPath::Writable, false, true},
        {"Yes without a path", true, Reply::Yes, ChartPath::None, true, true},
        {"Yes, save dialog cancelled", true, Reply::Yes, ChartPath::None, false, false},
        {"Yes, the save fails", true, Reply::Yes, ChartPath::Unwritable, false, false},
        {"No", true, Reply::No, ChartPath::Writable, false, true},
        {"Cancel", true, Reply::Cancel, ChartPath::Writable, false, false},
    };
    const fs::path opened = writeChart("opened.txt", "#TITLE opened\n");
    for (const Command command : {Command::New, Command::Open})
    {
        for (const Case& c : cases)
        {
            const std::string what = std::string(command == Command::New ? "new, " : "open, ") + c.what;
            // A case must start without files saved by the one before: "Yes with a path" writes
            // own.txt and the next row expects it to be missing. opened.txt is written once, ahead
            // of the loops, and must still be there after each restart.
            restart();
            const fs::path own = folder / "own.txt";
            const fs::path chosen = folder / "chosen.txt";
            const fs::path unwritable = unwritablePath();
            const fs::path path = c.path == ChartPath::Writable     ? own
                                  : c.path == ChartPath::Unwritable ? unwritable
                                                                    : fs::path();
            // Measure 259 has to exist before it is selected. It lies past 199, the selection
            // expected after a replacement, so a selection left over from the old chart would be
            // noticed.
            ASSERT_TRUE(editor->score.ensureMeasure(259));
            editChart();
            editor->score.path = PathText(path);
            // Set after editChart(), which leaves the chart modified; the first row needs the edit
            // in the chart with the flag off.
            editor->modified = c.modified;
            editor->selectedMeasure = 259;

            std::vector<std::string> expected;
            if (c.modified)
            {
                // The reply is given only when the question is expected, so that no unused answer
                // is left behind.
                press(c.reply);
                expected.push_back(Question);
            }
            if (c.modified && c.reply == Reply::Yes)
            {
                if (c.path == ChartPath::None)
                {
                    expected.push_back(SaveDialog);
                    if (c.saveDialogAnswered)
                    {
                        choose(chosen);
                    }
                }
                // The chart has a path here, so no save dialog comes first: the failure is told
                // right after the question.
                if (c.path == ChartPath::Unwritable)
                {
                    expected.push_back(UnwritableSaveBox(unwritable));
                }
            }
            if (command == Command::Open && c.replaced)
            {
                // Given after chosen, because the save dialog asks before the open dialog does.
                choose(opened);
                expected.push_back(OpenDialog);
            }

            command == Command::New ? editor->newFile() : editor->openFile();

            EXPECT_EQ(shown(), expected) << what;
            if (c.replaced)
            {
                EXPECT_FALSE(holdsTheEdit()) << what;
                EXPECT_FALSE(editor->modified) << what;
                EXPECT_EQ(editor->selectedMeasure, 199) << what;
                EXPECT_EQ(editor->score.path, command == Command::New ? sorv::String() : PathText(opened)) << what;
                EXPECT_EQ(editor->score.header.title, command == Command::New ? u"" : u"opened") << what;
            }
            else
            {
                // Each case that keeps the chart began modified, so these checks also show that a
                // failed or cancelled save does not clear the flag.
                EXPECT_TRUE(holdsTheEdit()) << what;
                EXPECT_TRUE(editor->modified) << what;
                EXPECT_EQ(editor->selectedMeasure, 259) << what;
                EXPECT_EQ(editor->score.path, PathText(path)) << what;
            }
            // own.txt is written only if the chart was modified, the answer was Yes and the path
            // was usable. Answering No replaces the chart without writing anything.
            const bool savedOwn = c.modified && c.reply == Reply::Yes && c.path == ChartPath::Writable;
            EXPECT_EQ(fs::exists(own), savedOwn) << what;
            // The only row that answers the save dialog is also one that replaces the chart, so
            // the flag alone tells whether chosen.txt exists.
            EXPECT_EQ(fs::exists(chosen), c.saveDialogAnswered) << what;
            if (savedOwn || c.saveDialogAnswered)
            {
                EXPECT_TRUE(savedWithTheEdit(savedOwn ? own : chosen)) << what;
            }
            EXPECT_FALSE(fs::exists(unwritable)) << what;
        }
    }
}

TEST_F(FileCommandTest, OpenListsUpToTwentyReaderErrorsAndAdoptsTheChartOnlyAfterYes)
{
    // Zero errors bring no question, 20 just fill the list, 21 is the first count that leaves one
    // out, and 25 shows that the closing note does not change with the number omitted.
    for (const std::size_t count : {std::size_t{0}, std::size_t{20}, std::size_t{21}, std::size_t{25}})
    {
        for (const Reply reply : {Reply::Yes, Reply::No})
        {
            const std::string what = std::to_string(count) + (reply == Reply::Yes ? " errors, Yes" : " errors, No");
            restart();
            std::string lines = "#TITLE with errors\n";
            std::string listed;
            for (std::size_t i = 0; i < count; ++i)
            {
                lines += "#FOO 1\n";
                if (i < 20)
                {
                    listed += "[Error] " + std::to_string(i + 2) + "行目: 非対応のタグです。[FOO]\n";
                }
            }
            if (count > 20)
            {
                listed += "(21個以上のエラーは省略しています。)\n";
            }
            const fs::path chart = writeChart("errors.txt", lines);
            choose(chart);
            std::vector<std::string> expected{OpenDialog};
            if (count > 0)
            {
                press(reply);
                expected.push_back("box " + listed + "エラーを無視して読み込みますか？");
            }

            editor->openFile();

            EXPECT_EQ(shown(), expected) << what;
            // A chart without errors is adopted unasked, so for a count of 0 both replies lead to
            // the same result.
            const bool adopted = count == 0 || reply == Reply::Yes;
            EXPECT_EQ(editor->score.path, adopted ? PathText(chart) : sorv::String()) << what;
            EXPECT_EQ(editor->score.header.title, adopted ? u"with errors" : u"") << what;
            // The limit of 20 applies to the text of the box only: with 25 errors and Yes, the
            // chart keeps all 25.
            EXPECT_EQ(editor->score.errors.size(), adopted ? count : 0u) << what;
            EXPECT_FALSE(editor->modified) << what;
        }
    }
}

TEST_F(FileCommandTest, OpenNamesTheLinesBeyondTheLastMeasureBeforeAdoptingTheChart)
{
    for (const Reply reply : {Reply::Yes, Reply::No})
    {
        restart();
        editChart();
        // With the flag off, openFile asks nothing about saving and goes straight to its dialog,
        // while the edit still identifies the old chart.
        editor->modified = false;
        // Measure 1 is within the chart; 999 and 1000 are beyond its last measure. The line for
        // 999 has four digits after the colon, yet the expected count is 2, because lines are
        // counted and not notes.
        const fs::path chart = writeChart("long.txt", "#TITLE long\n#0,1:1\n#0,999:1111\n#0,1000:1\n");
        choose(chart);
        press(reply);

        editor->openFile();

        // The list is built with the program's own function, so this test fixes the box around it
        // and the question below it, not the wording of the list itself.
        const sorv::String listed = sorv::OutOfRangeLinesText({2, 3});
        EXPECT_EQ(shown(), (std::vector<std::string>{OpenDialog, "box " + sorv::ToUTF8(listed) +
                                                                     "\nエラーを無視して読み込みますか？"}));
        if (reply == Reply::Yes)
        {
            EXPECT_EQ(editor->score.path, PathText(chart));
            // The lines out of range do not spoil the rest: the note of measure 1 is read as
            // usual.
            EXPECT_EQ(editor->score.measures.at(1)->notes.size(), 1u);
            EXPECT_EQ(editor->score.outOfRange.count, 2);
        }
        else
        {
            EXPECT_TRUE(holdsTheEdit()) << "No keeps the chart that was open";
            EXPECT_TRUE(editor->score.path.isEmpty());
        }
    }
}

TEST_F(FileCommandTest, ASongThatCannotPlayIsToldAfterOpenAndAfterTheHeaderIsApplied)
{
    // Plain x bytes are no audio format, while empty.wav has no bytes at all; the two files lead
    // to different reasons in the box.
    sorv::test::WriteFileBytes(folder / "noise.mp3", std::string(4096, 'x'));
    sorv::test::WriteFileBytes(folder / "empty.wav", "");
    const fs::path chart = writeChart("song.txt", "#SONG noise.mp3\n");
    const std::string cannotPlay = "box 音源を読み込めないため、無音で再生します。[";
    // Created before the chart is opened, so that the message logged during openFile is captured.
    sorv::test::LogCapture log;
    choose(chart);
    editor->openFile();
    const std::string noise = PathText(folder / "noise.mp3").narrow();
    EXPECT_EQ(shown(), (std::vector<std::string>{OpenDialog, cannotPlay + noise +
                                                                 "]\n対応していない形式か、ファイルが壊れています。"}));
    // Only the first line of the message is looked for in the log; the reason below it is checked
    // in the box alone.
    EXPECT_TRUE(log.contains(sorv::LogLevel::App,
                             u"音源を読み込めないため、無音で再生します。[" + PathText(folder / "noise.mp3") + u"]"));

    // Each name differs from the song before it, so applying the header looks for the song again
    // and tells the new reason.
    for (const char16_t* name : {u"empty.wav", u"missing.ogg"})
    {
        editor->openHeaderEditor();
        headerField(u"song").setText(name);
        editor->applyHeader();
    }
    const std::vector<std::string> all = shown();
    // The open dialog, the box for noise.mp3 and one box for each name above make four. The
    // assertion stops the test before the indexing below could run past a shorter list.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2], cannotPlay + PathText(folder / "empty.wav").narrow() + "]\nファイルが空です。");
    // A file that was not found is named as the header has it, whereas one that exists is named by
    // its full path.
    EXPECT_EQ(all[3], cannotPlay + "missing.ogg]\nファイルが見つかりません。");
}

TEST_F(FileCommandTest, AChartThatCannotBeOpenedShowsWhyAndIsNotAdopted)
{
    editChart();
    editor->modified = false;
    const fs::path missing = folder / "missing.txt";
    choose(missing);
    editor->openFile();
    // The box ends after the error and asks nothing, as there is no chart that could be read in
    // spite of it; hence no reply is pressed in this test.
    EXPECT_EQ(shown(), (std::vector<std::string>{OpenDialog, "box [Error] 譜面ファイルを開けません。[" +
                                                                 missing.string() + "]\n"}));
    EXPECT_TRUE(holdsTheEdit());
    EXPECT_TRUE(editor->score.path.isEmpty());
    EXPECT_TRUE(editor->score.errors.empty());
}

// Needs no editor: the functions that build the text are called directly.
TEST(OpenErrorText, ListsEachErrorOnItsLineAndNotesWhatWasLeftOut)
{
    EXPECT_EQ(OpenErrorQuestion({}), u"エラーを無視して読み込みますか？");
    // An empty error still takes a line, so the number of lines matches the number of errors.
    EXPECT_EQ(OpenErrorList({u"a", u""}), u"a\n\n");
    // One more than the list holds: twenty lines are expected, then the note in place of the
    // twenty-first.
    const sorv::Array<sorv::String> many(21, u"e");
    sorv::String twenty;
    for (int i = 0; i < 20; ++i)
    {
        twenty += u"e\n";
    }
    EXPECT_EQ(OpenErrorList(many), twenty + u"(21個以上のエラーは省略しています。)\n");
}

TEST_F(FileCommandTest, TheDialogsOfferChartFilesUnderTheirTitles)
{
    // Neither dialog is given an answer, and the chart is unmodified, so these two calls bring up
    // exactly two dialogs and no question.
    editor->openFile();
    editor->saveFileAs();
    const std::vector<pd::ShownDialog> dialogs = m_engine->dialogs.shown();
    ASSERT_EQ(dialogs.size(), 2u);
    for (const pd::ShownDialog& d : dialogs)
    {
        EXPECT_EQ(d.filters, (std::vector<pd::FileFilterEntry>{{"Ostrel ファイル (*.txt)", "*.txt"}}));
        EXPECT_EQ(d.initialFolder, "");
    }
    EXPECT_EQ(shown(), (std::vector<std::string>{OpenDialog, SaveDialog}));
}

TEST_F(FileCommandTest, SaveWritesWhereItShouldAndAFailureKeepsEverything)
{
    enum class Call
    {
        Save,
        SaveAs,
    };
    struct Case
    {
        const char* what;
        Call call;
        ChartPath path;
        // The save dialog's answer: the chart's own file, one that cannot
        // be written, or none (cancelled).
        std::optional<ChartPath> chosen;
        // Every row that saves ends up in own.txt, either as the chart's path or as the dialog's
        // answer; the checks on that file rely on this.
        bool saved;
    };
    const Case cases[] = {
        {"save with a path: no dialog", Call::Save, ChartPath::Writable, std::nullopt, true},
        {"save without a path asks", Call::Save, ChartPath::None, ChartPath::Writable, true},
        {"save as, cancelled", Call::SaveAs, ChartPath::Writable, std::nullopt, false},
        {"save failing", Call::Save, ChartPath::Unwritable, std::nullopt, false},
        {"save as failing", Call::SaveAs, ChartPath::None, ChartPath::Unwritable, false},
    };
    for (const Case& c : cases)
    {
        restart();
        const fs::path own = folder / "own.txt";
        const fs::path unwritable = unwritablePath();
        const auto pathOf = [&](ChartPath p) {
            return p == ChartPath::Writable ? own : p == ChartPath::Unwritable ? unwritable : fs::path();
        };
        editChart();
        editor->score.path = PathText(pathOf(c.path));
        // A marker that shows whether the song was looked for again: a new search is expected to
        // replace it with an empty path.
        editor->score.songPath = u"kept.ogg";
        std::vector<std::string> expected;
        // Save as always asks, even if the chart has a path; a plain save asks only when it has
        // none.
        if (c.call == Call::SaveAs || c.path == ChartPath::None)
        {
            expected.push_back(SaveDialog);
            if (c.chosen)
            {
                choose(pathOf(*c.chosen));
            }
        }
        // The dialog's answer takes precedence over the chart's path. For the cancelled row this
        // yields own.txt, which is harmless because no save is expected there.
        const fs::path target = c.chosen ? pathOf(*c.chosen) : pathOf(c.path);
        if (target == unwritable)
        {
            expected.push_back(UnwritableSaveBox(unwritable));
        }

        c.call == Call::Save ? editor->saveFile() : editor->saveFileAs();

        EXPECT_EQ(shown(), expected) << c.what;
        EXPECT_EQ(editor->modified, !c.saved) << c.what;
        // The path moves to the new file only once the save has succeeded: the failing save as
        // leaves it empty, as it was.
        EXPECT_EQ(editor->score.path, PathText(c.saved ? target : pathOf(c.path))) << c.what;
        EXPECT_EQ(fs::exists(own), c.saved) << c.what;
        if (c.saved)
        {
            EXPECT_TRUE(savedWithTheEdit(own)) << c.what;
        }
        // The song is looked for again only beside a newly chosen file.
        EXPECT_EQ(editor->score.songPath, c.saved && c.chosen ? u"" : u"kept.ogg") << c.what;
        EXPECT_TRUE(holdsTheEdit()) << c.what;
    }
}

// A chart built by a program may hold what the file cannot: the save writes
// the rest, says what it left out, and the chart stays modified.
TEST_F(FileCommandTest, ASaveThatLeavesSomethingOutSaysSoAndKeepsTheChartModified)
{
    for (const bool saveAs : {false, true})
    {
        restart();
        const fs::path own = folder / "own.txt";
        editChart();
        AddNote(*editor, 0, 800, 1, 0, 2);
        editor->score.measures[1]->rhythm = std::make_shared<sorv::Rhythm>(8, 4);
        // The rhythm was put into the measure directly, so the lengths are brought up to date by
        // hand, and the layout once all edits are in.
        editor->score.updateMeasureLengths();
        AddTempo(*editor, 1, 1000, 90.0);
        // Two tempo changes are added but the box reports one, so its count covers only what was
        // not written.
        AddTempo(*editor, 1, 0, 91.0);
        // The file keeps a header value up to the first comma, so this title is saved as "Hello"
        // and counts as the one header item in the box.
        editor->score.header.title = u"Hello, World";
        editor->relayout();
        if (saveAs)
        {
            choose(own);
        }
        else
        {
            editor->score.path = PathText(own);
        }

        saveAs ? editor->saveFileAs() : editor->saveFile();

        std::vector<std::string> expected;
        if (saveAs)
        {
            expected.push_back(SaveDialog);
        }
        expected.push_back(
            "box 譜面を保存しましたが、ファイルに書けないノート1個とテンポ変更1個は保存されていません。\n"
            "ヘッダの1項目はファイルに書ける部分だけが保存されています。\n" +
            own.string());
        EXPECT_EQ(shown(), expected) << saveAs;
        EXPECT_TRUE(editor->modified) << saveAs;
        EXPECT_EQ(editor->score.path, PathText(own)) << saveAs << ": the rest is in this file";
        EXPECT_TRUE(savedWithTheEdit(own)) << saveAs;
        // Reading the file back through a new Score shows what a later open would get, apart from
        // the chart still held by the editor.
        const sorv::Score saved(PathText(own));
        ASSERT_EQ(saved.measures.at(1)->notes.size(), 1u) << saveAs;
        EXPECT_EQ(saved.measures[1]->notes[0]->tick, 0) << saveAs;
        EXPECT_EQ(editor->score.measures[1]->notes.size(), 2u) << saveAs << ": the chart keeps everything";
        EXPECT_EQ(saved.header.title, u"Hello") << saveAs;
        EXPECT_EQ(editor->score.header.title, u"Hello, World") << saveAs;
    }
}

TEST_F(FileCommandTest, SaveAsFindsTheSongBesideTheNewFile)
{
    // The song exists only in folder b and the header gives its bare name, so it can be found only
    // by looking beside the newly chosen file.
    sorv::test::WriteFileBytes(folder / "b" / "song.ogg", "not decoded here");
    editor->score.header.song = u"song.ogg";
    choose(folder / "b" / "chart.txt");
    editor->saveFileAs();
    EXPECT_EQ(editor->score.songPath, PathText(folder / "b" / "song.ogg"));
}

TEST_F(FileCommandTest, TheHeaderEditorShowsTheHeaderAndAppliesOrDropsTheFields)
{
    sorv::test::WriteFileBytes(folder / "new.ogg", "not decoded here");
    // This chart file is never written; its path only tells in which folder songs are looked for.
    editor->score.path = PathText(folder / "chart.txt");
    editor->score.header.title = u"Old";
    editor->score.header.song = u"old.ogg";
    editor->score.header.bpm = u"150";
    editor->modified = false;

    editor->openHeaderEditor();
    EXPECT_EQ(headerField(u"title").text(), u"Old");
    EXPECT_EQ(headerField(u"song").text(), u"old.ogg");
    EXPECT_EQ(headerField(u"bpm").text(), u"150");
    EXPECT_EQ(headerField(u"brightness").text(), u"");
    EXPECT_FALSE(editor->mainPanel.appearance().shown);
    EXPECT_TRUE(editor->headerPanel.appearance().shown);
    // Editing is switched off while the header panel replaces the main one, and both ways out,
    // closing and applying, must switch it on again.
    EXPECT_FALSE(editor->editingEnabled);

    // Cancelled: the header stays, the fields are refilled next time.
    headerField(u"title").setText(u"Dropped");
    editor->closeHeaderEditor();
    EXPECT_EQ(editor->score.header.title, u"Old");
    EXPECT_TRUE(editor->mainPanel.appearance().shown);
    EXPECT_FALSE(editor->headerPanel.appearance().shown);
    EXPECT_TRUE(editor->editingEnabled);
    EXPECT_FALSE(editor->modified);
    editor->openHeaderEditor();
    EXPECT_EQ(headerField(u"title").text(), u"Old");

    // Applied with the same song: the song is not looked for again.
    editor->score.songPath = u"playing.ogg";
    headerField(u"title").setText(u"New");
    headerField(u"bpm").setText(u"180");
    headerField(u"se-volume").setText(u"50");
    editor->applyHeader();
    EXPECT_EQ(editor->score.header.title, u"New");
    EXPECT_EQ(editor->score.bpm, 180.0);
    // The field holds a percentage and the score a factor: 50 becomes 0.5.
    EXPECT_EQ(editor->score.seVolume, 0.5);
    EXPECT_EQ(editor->score.songPath, u"playing.ogg");
    EXPECT_TRUE(editor->modified);
    EXPECT_TRUE(editor->mainPanel.appearance().shown);
    EXPECT_FALSE(editor->headerPanel.appearance().shown);
    EXPECT_TRUE(editor->editingEnabled);

    // Another song name: looked for beside the chart.
    editor->openHeaderEditor();
    headerField(u"song").setText(u"new.ogg");
    editor->applyHeader();
    EXPECT_EQ(editor->score.header.song, u"new.ogg");
    EXPECT_EQ(editor->score.songPath, PathText(folder / "new.ogg"));
    EXPECT_EQ(editor->score.header.title, u"New");
}

// A value the file cannot keep whole is refused, naming its field, before
// any field is applied; the editor stays open with the text as typed.
TEST_F(FileCommandTest, TheHeaderEditorRefusesWhatTheFileCannotKeep)
{
    const struct
    {
        const char16_t* id;
        sorv::String text;
        const char* box;
    } cases[] = {
        {u"title", u"Hello, World",
         "「Title」に「,」は使用出来ません。譜面ファイルには「,」の前までしか保存されません。"},
        {u"song", u"a,,b.ogg", "「Song」に「,」は使用出来ません。譜面ファイルには「,」の前までしか保存されません。"},
        {u"lyrics", u"one\ntwo", "「Lyrics」に改行は使用出来ません。"},
        // "#BG " and 297 units make 301.
        {u"background", sorv::String(297, u'b'), "「Background」が長すぎるため、譜面ファイルの1行に収まりません。"},
    };
    for (const auto& c : cases)
    {
        restart();
        editor->score.header.title = u"Old";
        editor->score.header.song = u"old.ogg";
        editor->modified = false;
        editor->openHeaderEditor();
        // A valid change beside the refused one. The header's bpm staying empty below shows that
        // one bad field holds back all the others.
        headerField(u"bpm").setText(u"180");
        headerField(c.id).setText(c.text);
        dialogs().pressButton(pd::MessageBoxId::OK);

        editor->applyHeader();

        EXPECT_EQ(shown(), std::vector<std::string>{"box " + std::string(c.box)});
        EXPECT_EQ(editor->score.header.title, u"Old");
        EXPECT_EQ(editor->score.header.song, u"old.ogg");
        EXPECT_EQ(editor->score.header.bpm, u"");
        EXPECT_FALSE(editor->modified);
        EXPECT_FALSE(editor->editingEnabled) << "still editing the header";
        EXPECT_EQ(headerField(c.id).text(), c.text);
    }
    // One unit less fits.
    headerField(u"background").setText(sorv::String(296, u'b'));
    // The editor is still open from the last row, whose refused field was just corrected, so
    // background has to stay the last row. "#BG " and 296 units make 300, the longest line that
    // fits.
    editor->applyHeader();
    EXPECT_EQ(editor->score.header.background, sorv::String(296, u'b'));
    EXPECT_TRUE(editor->editingEnabled);
}

} // namespace
