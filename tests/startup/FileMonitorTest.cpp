/*
 * Runs the real file monitor inside a test engine against real files in a temporary folder. A test
 * registers a path with a FileMonitor handle, changes the disk, runs one monitor update through
 * frame(), and then reads the pending change from the handle. The order matters: a change reaches
 * a handle in an update, hasChanged() looks at it without using it up, and takeChange() returns it
 * and clears it. The tables run their rows on one engine, with a new handle and an emptied folder
 * for each row where the rows must not affect each other.
 */
#include "engine/core/FileMonitor.hpp"
#include "engine/services/CFileMonitor.hpp"

#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace sorv;

namespace {

// An engine with the real file monitor, started, and a temporary folder.
class FileMonitorTest : public testing::Test
{
protected:
    // The process ID and the test name keep the folders of test processes running side by side
    // apart. The factory is set before create() so that the engine is built with the real monitor.
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("monitor-" + std::to_string(getpid()) + "-" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process ID may have left; a missing folder is
        // not an error here.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        engine.factories.set<ISorvantFileMonitor, CFileMonitor>();
        engine.create();
        // The fixture calls create() and not start(), so it initialises the monitor by itself. A
        // failure here is fatal and the test body is skipped.
        ASSERT_TRUE(SorvantEngine::GetFileMonitor()->init());
    }
    void TearDown() override { fs::remove_all(m_folder); }

public:
    // The monitor takes the engine's String, so the path goes through UTF-8.
    String path(const std::string& name) const { return FromUTF8((m_folder / name).string()); }
    // Creates or truncates the file. The temporary stream is closed at the end of the statement,
    // so the text is on its way to the file system before the next frame() looks for changes.
    void write(const std::string& name, const std::string& text) const { std::ofstream(m_folder / name) << text; }
    // Runs the monitor's part of an engine frame and nothing else, so each test decides exactly
    // which disk changes fall into one update.
    static void frame() { SorvantEngine::GetFileMonitor()->update(); }

    // Public, like the helpers above, because the case lambdas reach it through a FileMonitorTest
    // reference, which protected access from the derived test classes would not allow.
    fs::path m_folder;
    test::TestEngine engine;
};

} // namespace

TEST_F(FileMonitorTest, EachChangeIsReportedOncePerFrame)
{
    // Each row prepares the folder, names the monitored path, makes one change and gives the
    // action expected after a single frame. The path may not exist yet: "created later" and
    // "renamed onto" monitor a missing a.txt, and its appearance counts as Modified. A monitored
    // folder is Modified when an entry is added to it.
    const struct
    {
        const char* name;
        std::function<void(FileMonitorTest&)> before;
        std::string monitored;
        std::function<void(FileMonitorTest&)> change;
        // None means that the change must not reach the handle at all.
        FileAction expected;
    } cases[] = {
        {"modified", [](auto& t) { t.write("a.txt", "1"); }, "a.txt", [](auto& t) { t.write("a.txt", "22"); },
         FileAction::Modified},
        {"removed", [](auto& t) { t.write("a.txt", "1"); }, "a.txt", [](auto& t) { fs::remove(t.m_folder / "a.txt"); },
         FileAction::Removed},
        {"created later", [](auto&) {}, "a.txt", [](auto& t) { t.write("a.txt", "1"); }, FileAction::Modified},
        {"renamed away", [](auto& t) { t.write("a.txt", "1"); }, "a.txt",
         [](auto& t) { fs::rename(t.m_folder / "a.txt", t.m_folder / "b.txt"); }, FileAction::Removed},
        {"renamed onto", [](auto& t) { t.write("b.txt", "1"); }, "a.txt",
         [](auto& t) { fs::rename(t.m_folder / "b.txt", t.m_folder / "a.txt"); }, FileAction::Modified},
        {"written then removed in one frame", [](auto& t) { t.write("a.txt", "1"); }, "a.txt",
         [](auto& t)
         {
             // Both steps fall into one frame, so one answer must cover them: the file is gone at
             // the end, and Removed wins over Modified.
             t.write("a.txt", "2");
             fs::remove(t.m_folder / "a.txt");
         },
         FileAction::Removed},
        {"folder gets a file", [](auto& t) { fs::create_directory(t.m_folder / "sub"); }, "sub",
         [](auto& t) { t.write("sub/new.txt", "1"); }, FileAction::Modified},
        {"folder removed", [](auto& t) { fs::create_directory(t.m_folder / "sub"); }, "sub",
         [](auto& t) { fs::remove(t.m_folder / "sub"); }, FileAction::Removed},
        {"other file changed", [](auto& t) { t.write("a.txt", "1"); }, "a.txt", [](auto& t) { t.write("c.txt", "1"); },
         FileAction::None},
        {"name differing in case", [](auto& t) { t.write("a.txt", "1"); }, "a.txt",
         [](auto& t) { t.write("A.txt", "1"); }, FileAction::None},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The handle of the previous row is already destroyed here, so emptying the folder cannot
        // leave a pending change in the new one.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        c.before(*this);
        FileMonitor monitor;
        ASSERT_TRUE(monitor.monitor(path(c.monitored)));
        // Takes in whatever the setup left behind and shows that starting to monitor is not itself
        // a change. Without this frame, the one after the change could report both together.
        frame();
        EXPECT_FALSE(monitor.hasChanged());
        c.change(*this);
        frame();
        // Asked before takeChange(), which clears the answer.
        EXPECT_EQ(monitor.hasChanged(), c.expected != FileAction::None);
        EXPECT_EQ(monitor.takeChange(), c.expected);
        // Taken: nothing more until the next change.
        frame();
        EXPECT_FALSE(monitor.hasChanged());
        EXPECT_EQ(monitor.takeChange(), FileAction::None);
    }
}

// The monitored path is a link whose target lies in another folder, so a change to the target
// happens outside the folder that holds the link. Both places must be followed, while a neighbour
// of the target must stay unreported.
TEST_F(FileMonitorTest, ALinkChangesWithItsTarget)
{
    const struct
    {
        const char* name;
        std::function<void(FileMonitorTest&)> change;
        FileAction expected;
    } cases[] = {
        {"target written", [](auto& t) { t.write("real/a.txt", "22"); }, FileAction::Modified},
        {"target replaced by a rename",
         [](auto& t)
         {
             t.write("real/b.txt", "3");
             // The rename puts a different file under the target's name in one step. A monitor
             // tied to the old file instead of its name would miss it.
             fs::rename(t.m_folder / "real" / "b.txt", t.m_folder / "real" / "a.txt");
         },
         FileAction::Modified},
        {"target removed", [](auto& t) { fs::remove(t.m_folder / "real" / "a.txt"); }, FileAction::Removed},
        {"link pointed elsewhere",
         [](auto& t)
         {
             t.write("real/b.txt", "3");
             // A link cannot be created over an existing name, so it is made beside the old one
             // and renamed onto it. The rename moves the link itself and not its target, and
             // link.txt is present throughout, hence Modified and not Removed.
             fs::create_symlink(t.m_folder / "real" / "b.txt", t.m_folder / "new-link");
             fs::rename(t.m_folder / "new-link", t.m_folder / "link.txt");
         },
         FileAction::Modified},
        {"link removed", [](auto& t) { fs::remove(t.m_folder / "link.txt"); }, FileAction::Removed},
        {"another file beside the target", [](auto& t) { t.write("real/c.txt", "1"); }, FileAction::None},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "real");
        write("real/a.txt", "1");
        fs::create_symlink(m_folder / "real" / "a.txt", m_folder / "link.txt");
        FileMonitor monitor;
        ASSERT_TRUE(monitor.monitor(path("link.txt")));
        frame();
        EXPECT_FALSE(monitor.hasChanged());
        c.change(*this);
        frame();
        EXPECT_EQ(monitor.hasChanged(), c.expected != FileAction::None);
        EXPECT_EQ(monitor.takeChange(), c.expected);
        frame();
        EXPECT_FALSE(monitor.hasChanged());
    }
}

TEST_F(FileMonitorTest, ALinkPointedElsewhereIsFollowedToItsNewTarget)
{
    fs::create_directories(m_folder / "real");
    write("real/a.txt", "1");
    write("real/b.txt", "1");
    fs::create_symlink(m_folder / "real" / "a.txt", m_folder / "link.txt");
    FileMonitor monitor;
    ASSERT_TRUE(monitor.monitor(path("link.txt")));
    // No frame has run since monitor(), so the first update already has to deal with the new
    // target.
    fs::create_symlink(m_folder / "real" / "b.txt", m_folder / "new-link");
    fs::rename(m_folder / "new-link", m_folder / "link.txt");
    frame();
    EXPECT_EQ(monitor.takeChange(), FileAction::Modified);

    // The rows run in this order on the same handle, which has already given up the change of the
    // link itself. Writing real/a.txt must now go unnoticed, and writing real/b.txt must be
    // reported.
    const struct
    {
        const char* name;
        const char* written;
        FileAction expected;
    } cases[] = {
        {"the old target is no longer its file", "real/a.txt", FileAction::None},
        {"the new target is", "real/b.txt", FileAction::Modified},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        write(c.written, "22");
        frame();
        EXPECT_EQ(monitor.takeChange(), c.expected);
    }
}

TEST_F(FileMonitorTest, AChangeStaysUntilTaken)
{
    write("a.txt", "1");
    FileMonitor monitor;
    ASSERT_TRUE(monitor.monitor(path("a.txt")));
    write("a.txt", "2");
    // The second frame brings no new change and must not wipe out the one found by the first.
    // Asking hasChanged() twice shows that the question does not use it up.
    frame();
    frame();
    EXPECT_TRUE(monitor.hasChanged());
    EXPECT_TRUE(monitor.hasChanged());
    EXPECT_EQ(monitor.takeChange(), FileAction::Modified);
}

TEST_F(FileMonitorTest, PathsThatCannotBeMonitoredAreRefusedWithTheirLine)
{
    // An empty name and a slash followed by a number are refused; the log line for the second kind
    // says that resources cannot be monitored.
    const struct
    {
        String path;
        const char16_t* line;
    } cases[] = {
        {u"", u"CFileMonitor: ファイル名が空文字列です"},
        {u"/2000", u"CFileMonitor: リソースはモニタリングできません"},
        {u"/64000", u"CFileMonitor: リソースはモニタリングできません"},
    };
    for (const auto& c : cases)
    {
        // Two rows expect the same line, so without clearing the log the last one could pass on
        // the line of the row before it.
        engine.log.clear();
        FileMonitor monitor;
        EXPECT_FALSE(monitor.monitor(c.path)) << ToUTF8(c.path);
        EXPECT_TRUE(engine.log.contains(LogLevel::Fail, c.line)) << ToUTF8(c.path);
        EXPECT_FALSE(monitor.hasChanged());
    }
}

TEST_F(FileMonitorTest, CopiesShareTheFileUntilTheLastGoes)
{
    write("a.txt", "1");
    FileMonitor first;
    ASSERT_TRUE(first.monitor(path("a.txt")));
    FileMonitor second;
    // The same file, written another way.
    ASSERT_TRUE(second.monitor(FromUTF8((m_folder / "." / "a.txt").string())));
    // The copy is made before the first handle lets go, so releasing the first must not end the
    // monitoring for the copy.
    FileMonitor copy = first;
    first.release();
    EXPECT_FALSE(first.hasChanged());
    write("a.txt", "2");
    frame();
    EXPECT_EQ(copy.takeChange(), FileAction::Modified);
    // This leaves one handle on the file. The write below must still reach it, so releasing the
    // others must not drop the shared entry.
    copy.release();
    // The file's entry is shared: the change was taken through the other handle.
    EXPECT_EQ(second.takeChange(), FileAction::None);
    write("a.txt", "3");
    frame();
    EXPECT_EQ(second.takeChange(), FileAction::Modified);
}

TEST_F(FileMonitorTest, AFolderRecreatedIsWatchedAgain)
{
    fs::create_directory(m_folder / "sub");
    write("sub/a.txt", "1");
    FileMonitor monitor;
    ASSERT_TRUE(monitor.monitor(path("sub/a.txt")));
    // Removes the folder around the monitored file together with the file, so whatever watched
    // that folder is gone as well.
    fs::remove_all(m_folder / "sub");
    frame();
    EXPECT_EQ(monitor.takeChange(), FileAction::Removed);
    fs::create_directory(m_folder / "sub");
    // Gives the monitor an update in which to find the new folder before the file is written into
    // it.
    frame();
    write("sub/a.txt", "2");
    frame();
    EXPECT_EQ(monitor.takeChange(), FileAction::Modified);
}

// Fills the kernel's event queue before the monitor reads it, so that the change to a.txt has to
// be found by looking at the file and not through its own event.
TEST_F(FileMonitorTest, ChangesLostInAnOverflowAreFoundByTheRescan)
{
    write("a.txt", "1");
    write("x", "");
    write("y", "");
    FileMonitor monitor;
    ASSERT_TRUE(monitor.monitor(path("a.txt")));
    // This value stays in use if the file with the kernel's limit cannot be opened.
    long queueLimit = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queueLimit;
    // Events alternate between two names, so the kernel cannot merge them.
    for (long i = 0; i <= queueLimit; ++i)
    {
        // One touch more than the queue holds: with a limit of 16384, i runs from 0 to 16384,
        // which makes 16385 touches.
        fs::last_write_time(m_folder / ((i % 2) ? "x" : "y"), fs::file_time_type::clock::now());
    }
    // No frame has emptied the queue, so this write comes after all the touches. The new text is
    // as long as the old one, so the file's size alone would not show the change.
    write("a.txt", "2");
    frame();
    EXPECT_EQ(monitor.takeChange(), FileAction::Modified);
    // Still watching afterwards.
    fs::remove(m_folder / "a.txt");
    frame();
    EXPECT_EQ(monitor.takeChange(), FileAction::Removed);
}

TEST_F(FileMonitorTest, AHandleOutlivingTheEngineReleasesNothing)
{
    write("a.txt", "1");
    auto monitor = std::make_unique<FileMonitor>();
    ASSERT_TRUE(monitor->monitor(path("a.txt")));
    // The engine goes first on purpose. After that hasChanged() must answer false, and the
    // destructor run by reset() must cope with the monitor component being gone.
    engine.destroy();
    EXPECT_FALSE(monitor->hasChanged());
    monitor.reset();
}
