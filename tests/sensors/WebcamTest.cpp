/*
 * Checks how the camera permission marker gets its name, then drives the permission prompt through
 * a running GUI. The fixture feeds CWebcam a fixed path, user and serial plus a scratch folder, so
 * the marker's full path is known to each test beforehand. A test calls ask(), clicks a drawn
 * label if it wants an answer, and then compares the decision, the prompt and the files on disk.
 * The click helper needs a prompt that is already open, since it finds the button by its drawn
 * text.
 */
#include "engine/core/MD5.hpp"
#include "engine/gui/GUIDrawList.hpp"
#include "engine/sensors/CWebcam.hpp"

#include "tests/gui/GuiEngine.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/StringPrinter.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace sorv;
namespace fs = std::filesystem;

namespace {

const FilePath Executable = u"/opt/fumenta/bin/fumenta";
const Optional<String> Sid = String(u"S-1-22-1-1000-ann");
// Larger than the greatest int32, so the digest only matches if the serial is written out as an
// unsigned number.
const Optional<uint32> Serial = uint32(3735928559u);

bool IsMarkerName(const String& name)
{
    // regex_match must cover the whole name: exactly 32 lowercase hex digits and the extension,
    // with no folder in front.
    return std::regex_match(ToUTF8(name), std::regex("[0-9a-f]{32}\\.sorvtmp"));
}

TEST(WebcamMarker, TheNameIsTheDigestOfPrefixPathUserAndSerial)
{
    // An optional field that is set enters the text as "Optional " and its value; the fields
    // follow each other without a separator.
    const String text =
        String(u"Sorvant.CameraPermission.") + Executable + u"Optional S-1-22-1-1000-ann" + u"Optional 3735928559";
    EXPECT_EQ(WebcamMarkerName(Executable, Sid, Serial), MD5::Encrypt(text.data(), text.size()).toHex() + u".sorvtmp");

    struct Case
    {
        const char* what;
        FilePath path;
        Optional<String> sid;
        Optional<uint32> serial;
    };
    // The first case is the reference and each other case changes a single field, so a field left
    // out of the digest would make two names equal and the set smaller than six.
    const Case cases[] = {
        {"as given", Executable, Sid, Serial},
        {"another path", u"/opt/fumenta/bin/fumenta2", Sid, Serial},
        {"another user", Executable, String(u"S-1-22-1-1001-bob"), Serial},
        {"no user", Executable, Optional<String>(), Serial},
        {"another serial", Executable, Sid, uint32(1)},
        {"no serial", Executable, Sid, Optional<uint32>()},
    };
    std::set<std::string> names;
    for (const Case& c : cases)
    {
        const String name = WebcamMarkerName(c.path, c.sid, c.serial);
        EXPECT_TRUE(IsMarkerName(name)) << c.what << ": " << ToUTF8(name);
        EXPECT_EQ(name, WebcamMarkerName(c.path, c.sid, c.serial)) << c.what << ": the same every run";
        names.insert(ToUTF8(name));
    }
    EXPECT_EQ(names.size(), std::size(cases)) << "each change of one field names another marker";

    // An empty field is written as the word "none", so a missing user and serial still give a
    // valid, repeatable name.
    const String none = String(u"Sorvant.CameraPermission.") + Executable + u"none" + u"none";
    EXPECT_EQ(WebcamMarkerName(Executable, {}, {}), MD5::Encrypt(none.data(), none.size()).toHex() + u".sorvtmp");
}

class WebcamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        temp = test::NewScratchFolder();
        // Reads tempText at the time of the call instead of copying it now, which lets a test
        // clear the folder after the engine has started.
        inputs.tempFolder = [this] { return tempText; };
        inputs.executablePath = [] { return Executable; };
        inputs.userSID = [] { return Sid; };
        inputs.volumeSerial = [] { return Serial; };
        tempText = test::PathText(temp) + u"/";
        // Must be set before start(), which runs the factory; the assignment inside keeps a plain
        // pointer to the engine's own webcam for the tests.
        engine.test.factories.set<ISorvantWebcam>([this] { return webcam = new CWebcam(inputs); });
        ASSERT_TRUE(engine.start());
    }

    // Built with the same function the webcam's marker is named by; the name itself is pinned down
    // by the WebcamMarker test.
    fs::path marker() const { return temp / ToUTF8(WebcamMarkerName(Executable, Sid, Serial)); }
    // The centre of the text record, as the GUI drew it in the last frame.
    Point textAt(const String& text) const
    {
        for (const GUIDrawRecord& r : engine.drawn())
        {
            if (r.shape == GUIShape::Text && r.text == text)
            {
                return {int32(r.rect.x + r.rect.w / 2), int32(r.rect.y + r.rect.h / 2)};
            }
        }
        // ADD_FAILURE records the failure but does not return, so the caller goes on with a
        // default point and its click misses the label.
        ADD_FAILURE() << "no text " << ToUTF8(text);
        return {};
    }
    // A press and a release on the button's label; the GUI sees input a
    // frame late, the prompt's poll in the frame of the click.
    void click(const String& label)
    {
        // The label has to be drawn once before textAt() can find it, so a frame runs between
        // ask() and the click. A failed ASSERT here leaves only this helper, not the test that
        // called it.
        ASSERT_TRUE(engine.frame());
        const Point p = textAt(label);
        engine.pressAt(p.x, p.y);
        engine.releaseAt(p.x, p.y);
        ASSERT_TRUE(engine.frame());
    }
    std::vector<fs::path> filesIn(const fs::path& folder) const
    {
        std::vector<fs::path> files;
        // Lists one level, in no specified order, so a comparison with a fixed list is only
        // dependable for at most one file.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        {
            files.push_back(entry.path());
        }
        return files;
    }

    test::GuiEngine engine;
    fs::path temp;
    FilePath tempText;
    WebcamMarkerInputs inputs;
    CWebcam* webcam = nullptr;
};

TEST_F(WebcamTest, WithTheMarkerPresentTheUseIsAllowedAndNothingShows)
{
    // The file is empty: its presence under the right name is what grants the use, not its
    // content.
    test::WriteFileBytes(marker(), "");
    webcam->ask();
    EXPECT_TRUE(webcam->prompt().isEmpty());
    // The decision has three states: no value while unanswered, true for allowed and false for
    // denied. The value may only be read after this check.
    ASSERT_TRUE(webcam->getDecision().hasValue());
    EXPECT_TRUE(webcam->getDecision().value());
    ASSERT_TRUE(engine.frame());
    EXPECT_TRUE(engine.drawn().empty()) << "no GUI window was drawn";
}

TEST_F(WebcamTest, TwoAsksOpenOneWindowCentredWithTheQuestion)
{
    webcam->ask();
    const uint32 id = webcam->prompt().id();
    ASSERT_NE(id, 0u);
    webcam->ask();
    EXPECT_EQ(webcam->prompt().id(), id);
    EXPECT_FALSE(webcam->getDecision().hasValue());
    const Rect r = webcam->prompt().rect();
    // The tolerance of one pixel covers the rounding when an odd width or height is halved.
    EXPECT_NEAR(r.x + r.w / 2, 320, 1);
    EXPECT_NEAR(r.y + r.h / 2, 240, 1);
    EXPECT_EQ(webcam->prompt().title(), u"カメラの使用");
    // The largest int32, so no other window can have a higher order key.
    EXPECT_EQ(webcam->prompt().appearance().orderKey, 2147483647);
    EXPECT_EQ(webcam->prompt().getButton(u"allow").label, u"はい");
    EXPECT_EQ(webcam->prompt().getButton(u"deny").label, u"いいえ");
    ASSERT_TRUE(engine.frame());
    int texts = 0;
    for (const GUIDrawRecord& record : engine.drawn())
    {
        // The comparison binds before the conditional, so each record adds 1 or 0; a second prompt
        // would bring the sum to 2.
        texts += record.shape == GUIShape::Text && record.text == u"アプリケーションがカメラを\n使うことを許可しますか?"
                     ? 1
                     : 0;
    }
    EXPECT_EQ(texts, 1) << "one window with the question";
}

TEST_F(WebcamTest, AllowWritesAnEmptyMarkerAndDropsThePrompt)
{
    webcam->ask();
    click(u"はい");
    ASSERT_TRUE(webcam->getDecision().hasValue());
    EXPECT_TRUE(webcam->getDecision().value());
    EXPECT_TRUE(webcam->prompt().isEmpty());
    ASSERT_TRUE(fs::exists(marker()));
    EXPECT_EQ(fs::file_size(marker()), 0u);
    // Comparing the whole list also shows that no second file was left beside the marker.
    EXPECT_EQ(filesIn(temp), std::vector<fs::path>{marker()});
    webcam->ask();
    EXPECT_TRUE(webcam->prompt().isEmpty()) << "allowed for the rest of the run";
}

TEST_F(WebcamTest, DenyWritesNothingAndTheNextAskAsksAgain)
{
    webcam->ask();
    click(u"いいえ");
    ASSERT_TRUE(webcam->getDecision().hasValue());
    EXPECT_FALSE(webcam->getDecision().value());
    EXPECT_TRUE(webcam->prompt().isEmpty());
    EXPECT_TRUE(filesIn(temp).empty());
    // A denial is a decision but does not last: asking again opens a new prompt, unlike after an
    // allowance.
    webcam->ask();
    EXPECT_FALSE(webcam->prompt().isEmpty());
}

TEST_F(WebcamTest, WithoutATemporaryFolderNoMarkerIsWrittenAnywhere)
{
    const fs::path work = test::NewScratchFolder();
    const test::WorkingDirectoryScope inWork(work);
    // With an empty folder, a bare marker name would be a relative path and land in the working
    // directory, which is why that is moved to a scratch folder and inspected too.
    tempText.clear();
    webcam->ask();
    ASSERT_FALSE(webcam->prompt().isEmpty());
    click(u"はい");
    ASSERT_TRUE(webcam->getDecision().hasValue());
    // The answer still counts for this run even though it could not be stored.
    EXPECT_TRUE(webcam->getDecision().value());
    EXPECT_TRUE(filesIn(work).empty()) << "nothing in the working directory";
    EXPECT_TRUE(filesIn(temp).empty());
}

TEST_F(WebcamTest, TheFramesPollWithoutAQuestionChangeNothing)
{
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(engine.frame());
    }
    EXPECT_FALSE(webcam->getDecision().hasValue());
    EXPECT_TRUE(webcam->prompt().isEmpty());
    EXPECT_TRUE(filesIn(temp).empty());
}

} // namespace
