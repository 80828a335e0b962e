// Saves as a user without privileges, in a child process that takes that
// user's ids (the run itself is root's): the kernel's answer for the user
// decides what is written, a file only the user may write is written in
// place, and a failed save says why.
#include "app/chart/Score.hpp"

#include "tests/chart/ChartTestSupport.hpp"
#include "tests/support/FileSizeLimit.hpp"
#include "tests/support/ScratchFolders.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using namespace sorv;
using namespace sorv::test;

namespace {

// Nobody's ids: no file of the run is theirs.
constexpr uid_t OtherUser = 65534;
constexpr gid_t OtherGroup = 65534;

Score AccessChart()
{
    Score score;
    score.header.title = u"Access";
    score.measures[0]->notes.push_back(std::make_shared<PlayableNote>(0, 2, 2, 0, NoteType::Tap));
    return score;
}

struct ChildSave
{
    bool ran = false;
    bool written = false;
    std::string failure;
};

// Score::save of AccessChart() to target, as uid and gid, in a child (on a
// full disk: no file may grow); what the save said comes back through a
// pipe, and the child is reaped.
ChildSave SaveAs(uid_t uid, gid_t gid, const fs::path& target, bool fullDisk)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(pipeEnds[0]);
        const bool dropped =
            ::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0);
        if (!dropped)
        {
            ::_exit(2);
        }
        Score score = AccessChart();
        const std::optional<FileSizeLimit> full = fullDisk ? std::optional<FileSizeLimit>(0) : std::nullopt;
        const SaveResult saved = score.save(PathText(target));
        const std::string report = (saved.written ? "1" : "0") + ToUTF8(saved.failure);
        const bool sent = ::write(pipeEnds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    std::string report;
    char chunk[256];
    ssize_t n = 0;
    while (child > 0 && ((n = ::read(pipeEnds[0], chunk, sizeof(chunk))) > 0 || (n < 0 && errno == EINTR)))
    {
        report.append(chunk, static_cast<std::size_t>(n > 0 ? n : 0));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (child <= 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        report.empty())
    {
        return {};
    }
    return {true, report[0] == '1', report.substr(1)};
}

// A folder under /tmp that the other user may enter (the run's scratch
// root is its own), removed at the end.
class SharedFolder
{
public:
    SharedFolder()
    {
        std::string pattern = "/tmp/sorv-save-access-XXXXXX";
        if (::mkdtemp(pattern.data()))
        {
            m_path = pattern;
            fs::permissions(m_path,
                            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec,
                            fs::perm_options::replace);
        }
    }
    ~SharedFolder()
    {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(m_path, ignored))
        {
            if (entry.is_directory(ignored))
            {
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
        fs::remove_all(m_path, ignored);
    }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

struct stat StatusOf(const fs::path& path)
{
    struct stat status = {};
    static_cast<void>(::stat(path.c_str(), &status));
    return status;
}

} // namespace

TEST(SaveAccess, TheUsersOwnAccessDecidesAndAFileOnlyTheyMayWriteIsWrittenInPlace)
{
    const bool root = ::geteuid() == 0;
    // Without root the child saves as the run's own user, whose files
    // these all are.
    const uid_t uid = root ? OtherUser : ::geteuid();
    const gid_t gid = root ? OtherGroup : ::getegid();
    const SharedFolder shared;
    ASSERT_FALSE(shared.path().empty());
    // "closed" no user but root may write, "open" anyone may.
    fs::create_directory(shared.path() / "closed");
    fs::create_directory(shared.path() / "open");
    fs::permissions(shared.path() / "open", fs::perms::all, fs::perm_options::replace);

    const fs::path reference = NewScratchFolder() / "reference.txt";
    ASSERT_TRUE(AccessChart().save(PathText(reference)));
    const std::string newBytes = ReadFileBytes(reference);
    const std::string oldBytes = std::string(5000, 'o');

    const struct
    {
        const char* what;
        const char* file;
        // -1: no file there before.
        int mode;
        // Only root can make another user's file.
        bool othersFile;
        bool fullDisk;
        bool written;
        int reason;
    } cases[] = {
        {"a writable file in a folder the user may not write", "closed/chart.txt", 0666, false, false, true, 0},
        {"the same on a full disk", "closed/full.txt", 0666, false, true, false, EFBIG},
        {"a file writable through its group", "open/group.txt", 0664, true, false, true, 0},
        {"another user's 0644 file", "open/theirs.txt", 0644, true, false, false, EACCES},
        {"a new file in a folder the user may not write", "closed/new.txt", -1, false, false, false, EACCES},
    };
    bool skipped = false;
    for (const auto& c : cases)
    {
        if (c.othersFile && !root)
        {
            skipped = true;
            continue;
        }
        const fs::path target = shared.path() / c.file;
        fs::permissions(shared.path() / "closed", fs::perms::owner_all, fs::perm_options::add);
        if (c.mode >= 0)
        {
            WriteFileBytes(target, oldBytes);
            ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.mode)), 0) << c.what;
            if (root)
            {
                ASSERT_EQ(::chown(target.c_str(), 0, OtherGroup), 0) << c.what;
            }
        }
        fs::permissions(shared.path() / "closed",
                        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::replace);
        const struct stat before = StatusOf(target);
        const auto entries = [&]
        { return std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()); };
        const auto entriesBefore = entries();

        const ChildSave saved = SaveAs(uid, gid, target, c.fullDisk);

        ASSERT_TRUE(saved.ran) << c.what;
        EXPECT_EQ(saved.written, c.written) << c.what;
        EXPECT_EQ(saved.failure, c.reason == 0 ? std::string() : std::string(std::strerror(c.reason))) << c.what;
        EXPECT_EQ(entries(), entriesBefore) << c.what << ": nothing left beside it";
        if (c.mode < 0)
        {
            EXPECT_FALSE(fs::exists(target)) << c.what;
            continue;
        }
        EXPECT_EQ(ReadFileBytes(target), c.written ? newBytes : oldBytes) << c.what;
        // Written in place or not at all: the same file, its owner, group
        // and mode as they were.
        const struct stat after = StatusOf(target);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
        EXPECT_EQ(after.st_gid, before.st_gid) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
    }
    if (skipped)
    {
        GTEST_SKIP() << "another user's files need root to make; the cases of the user's own ran";
    }
}
