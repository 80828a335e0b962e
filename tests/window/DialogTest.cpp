// The open, save, colour, folder and font dialogs through the engine,
// answered by the scripted dialogs.
#include "engine/window/Dialog.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/startup/EngineMain.hpp"
#include "engine/window/FilterList.hpp"
#include "engine/window/ISorvantDialog.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace sorv;
namespace pd = platform::dialogs;

namespace {

const FileFilter ChartFilter{u"Ostrel ファイル (*.txt)", u"*.txt"};

// Starts a new engine for each test. A test first scripts the user's answer through dialogs(),
// then asks either through the static Dialog functions or through component(), and at last reads
// from dialogs().shown() what the dialog was given.
class DialogTest : public ::testing::Test
{
protected:
    // A failed assertion here makes GoogleTest skip the test body, so no test touches the
    // component of an engine that did not start.
    void SetUp() override { ASSERT_TRUE(m_engine.start()); }

    pd::ScriptedDialogs& dialogs() { return m_engine.dialogs; }
    ISorvantDialog& component() { return *SorvantEngine::GetDialog(); }

    test::TestEngine m_engine;
};

TEST(FilterList, EachStringIsFollowedByASeparatorAndOneMoreEndsTheList)
{
    // Two filters make four strings, each closed by a line break, and the extra one at the end
    // marks the end of the list. An empty list is therefore just that last separator.
    EXPECT_EQ(FilterList::Text({ChartFilter, FileFilter::AllFiles}),
              u"Ostrel ファイル (*.txt)\n*.txt\nすべての形式\n*.*\n\n");
    EXPECT_EQ(FilterList::Text({}), u"\n");
    // FromPairs reads the same layout with NUL characters as separators, so replacing the line
    // breaks turns the text into its input and the round trip has to give both filters back.
    const String pairs = FilterList::Text({ChartFilter, FileFilter::AllFiles}).replaced(u'\n', u'\0');
    EXPECT_EQ(FilterList::FromPairs(pairs), (Array<FileFilter>{ChartFilter, FileFilter::AllFiles}));
    // The length of 18 covers just the description, without a terminator or a pattern after it. A
    // description without its pattern must not become a filter.
    EXPECT_EQ(FilterList::FromPairs(String(u"only a description", 18)), Array<FileFilter>{});
}

TEST_F(DialogTest, NoFiltersShowNoDialogAndGiveNoPath)
{
    EXPECT_FALSE(Dialog::ChooseOpenPath({}).hasValue());
    EXPECT_FALSE(Dialog::ChooseSavePath({}).hasValue());
    // Neither a dialog nor its owner window may appear, so the empty list has to be noticed before
    // the window is shown, not after.
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_TRUE(m_engine.journal.callsEndingWith("Window.show").empty());
}

TEST_F(DialogTest, AnOpenDialogAskedForOnAnotherThreadShowsItsFiltersAndGivesAnAbsolutePath)
{
    // The scripted answer is relative and has a detour through \"..\", so the result shows that
    // the path is both made absolute and normalised.
    dialogs().choosePath("charts/../charts/譜面.txt");
    std::atomic<bool> answered{false};
    Optional<FilePath> path;
    std::thread application(
        [&]
        {
            path = Dialog::ChooseOpenPath({ChartFilter, FileFilter::AllFiles}, u"開く", u"charts");
            answered = true;
        });
    // The request from the other thread is carried out here by ServeUIRequest, so this loop has to
    // run before the join. Joining first would leave the worker waiting for an answer that nobody
    // gives.
    while (!answered)
    {
        ServeUIRequest();
        std::this_thread::yield();
    }
    application.join();
    // The path itself is not atomic. It is read only after the join, when the worker can no longer
    // write to it.
    ASSERT_TRUE(path.hasValue());
    EXPECT_EQ(path.value(), FileSystem::FullPath(u"charts/譜面.txt"));
    EXPECT_TRUE(path.value().startsWith(u"/"));
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const pd::ShownDialog shown = dialogs().shown()[0];
    EXPECT_EQ(shown.kind, pd::DialogKind::OpenFile);
    EXPECT_EQ(shown.title, "開く");
    EXPECT_EQ(shown.initialFolder, "charts") << "handed on as given";
    EXPECT_EQ(shown.filters,
              (std::vector<pd::FileFilterEntry>{{"Ostrel ファイル (*.txt)", "*.txt"}, {"すべての形式", "*.*"}}));
    EXPECT_EQ(m_engine.journal.callsEndingWith("Window.show").size(), 1u) << "the owner is shown first";
}

TEST_F(DialogTest, CancellingGivesNoPathEvenAfterAPathWasChosen)
{
    // One scripted answer serves one dialog, and a dialog without an answer counts as cancelled.
    // The second call must therefore give nothing rather than the path left over from the first.
    dialogs().choosePath("/tmp/a.txt");
    ASSERT_TRUE(Dialog::ChooseOpenPath({ChartFilter}).hasValue());
    EXPECT_FALSE(Dialog::ChooseOpenPath({ChartFilter}).hasValue());
    dialogs().choosePath("/tmp/b.txt");
    ASSERT_TRUE(Dialog::ChooseSavePath({ChartFilter}).hasValue());
    EXPECT_FALSE(Dialog::ChooseSavePath({ChartFilter}).hasValue());
}

TEST_F(DialogTest, ASavedNameWithoutExtensionTakesTheSelectedFiltersAndPathsArriveWhole)
{
    // The folder name alone has 300 characters, so a path buffer of a small fixed size anywhere on
    // the way would cut the result and fail the last case.
    const std::string longFolder = "/tmp/" + std::string(300, 'd');
    struct Case
    {
        std::string typed;
        std::size_t filter;
        String saved;
    };
    for (const Case& c : {
             // Filter 0 is *.txt and supplies the extension when the typed name has none. A name
             // that already has one keeps it, whatever its case, and filter 1 with *.* has no
             // extension to add.
             Case{"/tmp/chart", 0, u"/tmp/chart.txt"},
             Case{"/tmp/chart.TXT", 0, u"/tmp/chart.TXT"},
             Case{"/tmp/chart", 1, u"/tmp/chart"},
             Case{longFolder + "/譜面", 0, FromUTF8(longFolder + "/譜面.txt")},
         })
    {
        dialogs().choosePath(c.typed, c.filter);
        const Optional<FilePath> saved = Dialog::ChooseSavePath({ChartFilter, FileFilter::AllFiles}, u"保存");
        ASSERT_TRUE(saved.hasValue()) << c.typed;
        EXPECT_EQ(saved.value(), c.saved);
    }
    EXPECT_EQ(dialogs().shown().back().kind, pd::DialogKind::SaveFile);
}

TEST_F(DialogTest, TheColourDialogKeepsTheCustomColoursFromOneCallToTheNext)
{
    pd::CustomColors changed;
    changed.fill(0x00FFFFFF);
    changed[0] = 0x00332211;
    // The dialog's colours keep red in the lowest byte: 0x00563412 is red 0x12, green 0x34 and
    // blue 0x56. It has no alpha, so the engine's colour is expected to be opaque.
    dialogs().chooseColor(0x00563412, changed);
    const Optional<Color> first = component().getColor();
    ASSERT_TRUE(first.hasValue());
    EXPECT_EQ(first.value(), Color(0x12, 0x34, 0x56, 255));
    EXPECT_FALSE(component().getColor().hasValue()) << "cancelled";

    const std::vector<pd::ShownDialog> shown = dialogs().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].customColors[0], 0x00FFFFFFu) << "white at start";
    // The second dialog opens with the custom colours the first one left behind. That it was
    // cancelled itself doesn't matter, since this is what it was given on opening.
    EXPECT_EQ(shown[1].customColors, changed);
}

TEST_F(DialogTest, TheFontDialogGivesWholePointsAndTheStyleBits)
{
    struct Case
    {
        pd::FontDialogAnswer answer;
        FontChoice choice;
    };
    for (const Case& c : {
             // Sizes arrive in tenths of a point and are cut, not rounded: 105 gives 10 and 99
             // gives 9. Style bit 1 is bold, set from weight 700 upwards, and bit 2 is italic, so
             // 3 is both and a weight of 699 with italic gives 2.
             Case{{"UmePlus Gothic", 105, 700, true}, {u"UmePlus Gothic", 10, 3}},
             Case{{"DejaVu Sans", 120, 400, false}, {u"DejaVu Sans", 12, 0}},
             Case{{"DejaVu Sans", 99, 800, false}, {u"DejaVu Sans", 9, 1}},
             Case{{"DejaVu Sans", 80, 699, true}, {u"DejaVu Sans", 8, 2}},
         })
    {
        dialogs().chooseFont(c.answer);
        const Optional<FontChoice> chosen = component().getFont();
        ASSERT_TRUE(chosen.hasValue());
        EXPECT_EQ(chosen.value(), c.choice) << c.answer.pointSizeTenths;
    }
    EXPECT_FALSE(component().getFont().hasValue()) << "cancelled";
    // These are the face and height the dialog starts with, before any font has been chosen.
    EXPECT_EQ(dialogs().shown()[0].face, "メイリオ");
    EXPECT_EQ(dialogs().shown()[0].pixelHeight, 16);
}

TEST_F(DialogTest, TheFolderDialogStartsInTheAbsoluteFolderAndGivesAnAbsolutePath)
{
    dialogs().choosePath("songs/");
    const Optional<FilePath> folder = component().getFolder(u"charts/old");
    ASSERT_TRUE(folder.hasValue());
    EXPECT_EQ(folder.value(), FileSystem::FullPath(u"songs/"));
    // Unlike the open dialog, which hands its folder on as given, the folder dialog gets the
    // absolute form of the relative folder.
    EXPECT_EQ(FromUTF8(dialogs().shown()[0].initialFolder), FileSystem::FullPath(u"charts/old"));
    EXPECT_FALSE(component().getFolder(u"").hasValue());
    // An empty folder has to stay empty. Made absolute like the others, it could turn into a
    // folder the caller never named.
    EXPECT_EQ(dialogs().shown()[1].initialFolder, "") << "no folder leaves the choice to the dialog";
}

TEST_F(DialogTest, WithoutADisplayEachDialogFailsAtOnceWithOneLine)
{
    // Drops the lines written while the engine started, so that the count of 2 below belongs to
    // the two failed dialogs alone.
    m_engine.log.clear();
    dialogs().setAvailable(false);
    // An answer is ready, so the missing path can only come from the missing display and not from
    // a cancelled dialog.
    dialogs().choosePath("/tmp/a.txt");
    EXPECT_FALSE(Dialog::ChooseOpenPath({ChartFilter}).hasValue());
    EXPECT_FALSE(component().getColor().hasValue());
    EXPECT_TRUE(m_engine.log.contains(LogLevel::Warning,
                                      u"ディスプレイがないため、ファイルを開くダイアログを表示できません。"));
    EXPECT_TRUE(
        m_engine.log.contains(LogLevel::Warning, u"ディスプレイがないため、色の選択ダイアログを表示できません。"));
    EXPECT_EQ(m_engine.log.lines().size(), 2u);
    EXPECT_TRUE(dialogs().shown().empty());
}

} // namespace
