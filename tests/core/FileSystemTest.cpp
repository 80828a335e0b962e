/*
 * Runs the FileSystem functions against real files, links and permissions as well as embedded
 * resource paths, which are a slash followed by digits. Tests that touch relative paths use a
 * fixture that moves the process into a new scratch folder and back again. The folder tests
 * instead read environment variables, which must be set before the program starts. One size test
 * forks a child, so that dropping rights and descriptors does not affect the other tests.
 */
#include "engine/core/FileSystem.hpp"

#include "platform/system/EmbeddedResources.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/StringPrinter.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sorv;
namespace fs = std::filesystem;

namespace {

// Runs a test in its own working directory and restores the old one.
class InScratchFolder : public ::testing::Test
{
protected:
    // The current directory belongs to the whole process, so the old one is saved before anything
    // changes; tests that look at the startup folder depend on getting it back.
    void SetUp() override
    {
        m_previous = fs::current_path();
        m_folder = test::NewScratchFolder();
        fs::current_path(m_folder);
    }
    void TearDown() override { fs::current_path(m_previous); }

    // Has no slash at the end, which is why the expected values append one themselves.
    String scratch() const { return test::PathText(m_folder); }
    String scratch(std::string_view relative) const { return test::PathText(m_folder / relative); }

    fs::path m_folder;

private:
    fs::path m_previous;
};

// The expected parts of one path. The extension is lower case and has no dot, while the file name
// keeps its case.
struct PathCase
{
    const char16_t* path;
    const char16_t* fullPath;
    const char16_t* fileName;
    const char16_t* baseName;
    const char16_t* extension;
    const char16_t* parentPath;
};

// FileSystem::Size of path in a child process that reads as an ordinary
// user (when the tests run as root) and may open one descriptor at a time:
// a folder of mode 000 cannot be read, and a walk that holds the folders
// above open cannot descend. -1 when the child could not tell.
int64 SizeAsOneUserWithOneFreeDescriptor(const String& path)
{
    // The child sends its result through this pipe: answer[0] is the read end and answer[1] the
    // write end.
    int answer[2];
    if (::pipe(answer) != 0)
    {
        return -1;
    }
    // User, group and descriptor limit are changed only in the child, since an ordinary user could
    // not take them back.
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(answer[0]);
        constexpr uid_t Nobody = 65534;
        // The group goes first: after setuid the process no longer has the right to change it. An
        // ordinary user skips both calls, because mode 000 already stops them.
        if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
        {
            ::_exit(1);
        }
        // dup returns the lowest unused number, and closing it again leaves exactly that number
        // free.
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        // The limit is one above the highest number that may be opened. If 0 to 2 and the pipe's
        // write end 4 are open, lowestFree is 3 and the limit 4, so only 3 can be handed out.
        // Descriptor 4 keeps working, because the limit applies to new descriptors only.
        const rlimit limit{static_cast<rlim_t>(lowestFree + 1), static_cast<rlim_t>(lowestFree + 1)};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        {
            ::_exit(1);
        }
        // The child leaves through _exit, so it neither runs the exit handlers nor flushes the
        // output buffers it inherited from the test program.
        const int64 size = FileSystem::Size(path);
        ::_exit(::write(answer[1], &size, sizeof(size)) == sizeof(size) ? 0 : 1);
    }
    ::close(answer[1]);
    // The parent has closed its own write end, so if the child exits without answering, the read
    // returns 0 instead of blocking. A short read is turned into -1.
    int64 size = -1;
    if (child < 0 || ::read(answer[0], &size, sizeof(size)) != sizeof(size))
    {
        size = -1;
    }
    ::close(answer[0]);
    // Collects the child so that it does not stay behind as a zombie; the status itself is not
    // used.
    int status = 0;
    ::waitpid(child, &status, 0);
    return size;
}

} // namespace

TEST(FileSystemPaths, PartsOfAbsoluteAndEmbeddedPaths)
{
    // Nothing under /no-such-dir exists, so these rows are resolved from the text alone: "x.y/.."
    // drops both parts and leaves a slash at the end. A path that ends in a slash still names its
    // last folder, and the root has neither a name nor a parent. An embedded path is its own file
    // name and base name, even when the number exceeds 32 bits.
    const PathCase cases[] = {
        {u"", u"", u"", u"", u"", u""},
        {u"/no-such-dir/a/b.txt", u"/no-such-dir/a/b.txt", u"b.txt", u"b", u"txt", u"/no-such-dir/a/"},
        {u"/no-such-dir/a/../c/./Photo.PNG", u"/no-such-dir/c/Photo.PNG", u"Photo.PNG", u"Photo", u"png",
         u"/no-such-dir/c/"},
        {u"/no-such-dir//a.b/c", u"/no-such-dir/a.b/c", u"c", u"c", u"", u"/no-such-dir/a.b/"},
        {u"/no-such-dir/a/b/", u"/no-such-dir/a/b/", u"b", u"b", u"", u"/no-such-dir/a/"},
        {u"/no-such-dir/x.y/..", u"/no-such-dir/", u"no-such-dir", u"no-such-dir", u"", u"/"},
        {u"/", u"/", u"", u"", u"", u""},
        {u"/../..", u"/", u"", u"", u"", u""},
        // A backslash is part of a Linux name, never a separator.
        {u"/no-such-dir/a.b\\c", u"/no-such-dir/a.b\\c", u"a.b\\c", u"a", u"b\\c", u"/no-such-dir/"},
        {u"/no-such-dir/x\\y.Z", u"/no-such-dir/x\\y.Z", u"x\\y.Z", u"x\\y", u"z", u"/no-such-dir/"},
        {u"/tmp/x.txt", u"/tmp/x.txt", u"x.txt", u"x", u"txt", u"/tmp/"},
        // "/" and digits only: embedded, never looked at on disk.
        {u"/2000", u"/2000", u"/2000", u"/2000", u"", u""},
        {u"/64000", u"/64000", u"/64000", u"/64000", u"", u""},
        {u"/99999999999", u"/99999999999", u"/99999999999", u"/99999999999", u"", u""},
        // Not digits only: a file system path.
        {u"/2000.png", u"/2000.png", u"2000.png", u"2000", u"png", u"/"},
        {u"/2000/", u"/2000/", u"2000", u"2000", u"", u"/"},
    };
    for (const PathCase& c : cases)
    {
        const String path = c.path;
        // Adds the path to each failure message below, as the five checks do not print it
        // themselves.
        SCOPED_TRACE(ToUTF8(path));
        EXPECT_EQ(FileSystem::FullPath(path), c.fullPath);
        EXPECT_EQ(FileSystem::FileName(path), c.fileName);
        EXPECT_EQ(FileSystem::BaseName(path), c.baseName);
        EXPECT_EQ(FileSystem::Extension(path), c.extension);
        EXPECT_EQ(FileSystem::ParentPath(path), c.parentPath);
    }
}

TEST_F(InScratchFolder, RelativeAndDirectoryPaths)
{
    // The folder must exist before the paths are resolved, because an existing folder gets a slash
    // at the end even if the caller wrote none.
    fs::create_directories(m_folder / "x.y");
    test::WriteFileBytes(m_folder / "x.y" / "f.txt", "abc");
    const String root = scratch();
    // The folder x.y is split like a file name, so its base name is "x". In "x.y/sub/.." the part
    // sub does not exist, yet the path still resolves to x.y.
    const struct
    {
        String path;
        String fullPath;
        String fileName;
        String baseName;
        String parentPath;
    } cases[] = {
        {u"rel/a.txt", root + u"/rel/a.txt", u"a.txt", u"a", root + u"/rel/"},
        {u"./x.y", root + u"/x.y/", u"x.y", u"x", root + u"/"},
        {root + u"/x.y", root + u"/x.y/", u"x.y", u"x", root + u"/"},
        {u"x.y/f.txt", root + u"/x.y/f.txt", u"f.txt", u"f", root + u"/x.y/"},
        {u"x.y/sub/..", root + u"/x.y/", u"x.y", u"x", root + u"/"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ToUTF8(c.path));
        EXPECT_EQ(FileSystem::FullPath(c.path), c.fullPath);
        EXPECT_EQ(FileSystem::FileName(c.path), c.fileName);
        EXPECT_EQ(FileSystem::BaseName(c.path), c.baseName);
        EXPECT_EQ(FileSystem::ParentPath(c.path), c.parentPath);
    }
    // Names that differ in case are different files here: the key keeps it.
    EXPECT_EQ(FileSystem::LowercasedFullPath(u"Rel/A.TXT"), root + u"/Rel/A.TXT");
    // The slash is added to the folder but not to the file.
    EXPECT_EQ(FileSystem::NormalizePath(root + u"/x.y"), root + u"/x.y/");
    EXPECT_EQ(FileSystem::NormalizePath(root + u"/x.y/f.txt"), root + u"/x.y/f.txt");
}

TEST_F(InScratchFolder, WhatExistsAndItsSize)
{
    test::WriteFileBytes(m_folder / "file.bin", "abc");
    test::WriteFileBytes(m_folder / "tree" / "a" / "b.bin", "12345");
    test::WriteFileBytes(m_folder / "tree" / "c.bin", "1234567");
    // Files of 4 GiB and more count at their full size (sparse, so cheap).
    fs::resize_file(m_folder / "tree" / "a" / "b.bin", (int64{5} << 30));
    // A link cycle must not make the walk loop.
    fs::create_directory_symlink(m_folder / "tree", m_folder / "tree" / "a" / "loop");

    // The expected size comes from the resource itself, so the table need not change when its
    // content does.
    const platform::EmbeddedResource* messages = platform::FindEmbeddedResource(64000);
    ASSERT_NE(messages, nullptr);
    // 4294967296064000 is 1000000 times 2^32 plus 64000, so a number cut to 32 bits would wrongly
    // find resource 64000. The tree counts 5 GiB for b.bin and 7 bytes for c.bin, and nothing for
    // the link. /dev/null exists but is neither a regular file nor a folder.
    const struct
    {
        String path;
        bool exists, isFile, isDirectory, isEmbedded;
        int64 size;
    } cases[] = {
        {u"", false, false, false, false, 0},
        {u"/64000", true, true, false, true, static_cast<int64>(messages->size)},
        {u"/64040", false, false, false, false, 0},
        {u"/4294967296064000", false, false, false, false, 0},
        {u"file.bin", true, true, false, false, 3},
        {scratch("file.bin"), true, true, false, false, 3},
        {scratch("tree"), true, false, true, false, (int64{5} << 30) + 7},
        {u"missing.bin", false, false, false, false, 0},
        {u"/dev/null", true, false, false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ToUTF8(c.path));
        EXPECT_EQ(FileSystem::Exists(c.path), c.exists);
        EXPECT_EQ(FileSystem::IsFile(c.path), c.isFile);
        EXPECT_EQ(FileSystem::IsDirectory(c.path), c.isDirectory);
        EXPECT_EQ(FileSystem::IsEmbedded(c.path), c.isEmbedded);
        EXPECT_EQ(FileSystem::Size(c.path), c.size);
    }
}

TEST_F(InScratchFolder, AFolderSizeGoesOnPastFoldersItCannotRead)
{
    test::WriteFileBytes(m_folder / "tree" / "top.bin", "abc");
    test::WriteFileBytes(m_folder / "tree" / "locked" / "hidden.bin", "hidden");
    test::WriteFileBytes(m_folder / "tree" / "open" / "c.bin", "12345");
    // The folder below open makes the walk descend twice, which it can do with one free descriptor
    // only if it closes each folder before opening the next.
    test::WriteFileBytes(m_folder / "tree" / "open" / "deeper" / "e.bin", "1234567");
    // The other user reaches the scratch folder through its parents.
    for (fs::path folder = m_folder; folder != folder.root_path(); folder = folder.parent_path())
    {
        if (folder == fs::temp_directory_path())
        {
            break;
        }
        // Passing through a folder needs the execute right and listing it needs the read right.
        // Both are added to what is there, and the loop stops before the temporary folder itself.
        fs::permissions(folder, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    }
    // Root would read this folder despite its mode, hence the child process that gives up root.
    fs::permissions(m_folder / "tree" / "locked", fs::perms::none);
    const int64 size = SizeAsOneUserWithOneFreeDescriptor(scratch("tree"));
    // Restored before the check, so the folder is accessible again even when the size is wrong.
    fs::permissions(m_folder / "tree" / "locked", fs::perms::owner_all);
    // The 6 bytes of hidden.bin are left out, and the walk still reaches c.bin and e.bin: 15 bytes
    // in all.
    EXPECT_EQ(size, 3 + 5 + 7);
}

TEST_F(InScratchFolder, CreatingDirectories)
{
    test::WriteFileBytes(m_folder / "plain.txt", "x");
    test::LogCapture log;
    // A folder that already exists counts as success and logs nothing.
    EXPECT_TRUE(FileSystem::CreateDirectories(scratch()));
    EXPECT_TRUE(FileSystem::CreateDirectories(u"n1/n2/n3"));
    EXPECT_TRUE(fs::is_directory(m_folder / "n1" / "n2" / "n3"));
    EXPECT_TRUE(log.lines().empty());

    EXPECT_FALSE(FileSystem::CreateDirectories(u"/64000"));
    EXPECT_FALSE(FileSystem::CreateDirectories(u""));
    // The two refusals above leave one line between them. The size is asserted first, because the
    // next checks index into the list.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, Logger::GetMessage(5));
    EXPECT_EQ(log.lines()[0].level, LogLevel::Fail);

    log.clear();
    // plain.txt is a file, so creating something below it fails with ENOTDIR, whose text the log
    // line must carry.
    const String belowFile = scratch("plain.txt/sub");
    EXPECT_FALSE(FileSystem::CreateDirectories(belowFile));
    ASSERT_EQ(log.lines().size(), 1u);
    // The table's line, then what the system gave as the reason.
    EXPECT_EQ(log.lines()[0].text, FormatWith(Logger::GetMessage(8), belowFile) + u" (" +
                                       FromUTF8(std::generic_category().message(ENOTDIR)) + u")");
    EXPECT_EQ(log.lines()[0].level, LogLevel::Fail);

    // The last part is taken as a file name, so p1 and p2 are created and file.txt is not.
    EXPECT_TRUE(FileSystem::CreateParentDirectories(u"p1/p2/file.txt"));
    EXPECT_TRUE(fs::is_directory(m_folder / "p1" / "p2"));
    EXPECT_FALSE(fs::exists(m_folder / "p1" / "p2" / "file.txt"));
    EXPECT_FALSE(FileSystem::CreateParentDirectories(u"/2000"));
}

TEST_F(InScratchFolder, RemovingFilesFoldersAndLinks)
{
    test::WriteFileBytes(m_folder / "one.txt", "1");
    test::WriteFileBytes(m_folder / "dir" / "sub" / "two.txt", "2");
    test::WriteFileBytes(m_folder / "kept" / "three.txt", "3");
    fs::create_directory_symlink(m_folder / "kept", m_folder / "link");

    // Empty, embedded and missing paths all report failure.
    EXPECT_FALSE(FileSystem::Remove(u"", false));
    EXPECT_FALSE(FileSystem::Remove(u"/64000", false));
    EXPECT_FALSE(FileSystem::Remove(u"missing.txt", false));
    EXPECT_TRUE(FileSystem::Remove(u"one.txt", false));
    EXPECT_FALSE(fs::exists(m_folder / "one.txt"));
    // The folder still holds sub/two.txt, so removal has to be recursive.
    EXPECT_TRUE(FileSystem::Remove(scratch("dir"), false));
    EXPECT_FALSE(fs::exists(m_folder / "dir"));
    // Removing a link to a folder removes the link, never what it points to.
    EXPECT_TRUE(FileSystem::Remove(u"link", false));
    // symlink_status looks at the link itself; a plain exists would follow it and could not tell a
    // removed link from a dangling one.
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_folder / "link")));
    EXPECT_TRUE(fs::exists(m_folder / "kept" / "three.txt"));
}

TEST_F(InScratchFolder, RemovingWithUndoUsesTheTrash)
{
    test::WriteFileBytes(m_folder / "trashed.txt", "keep me");
    EXPECT_TRUE(FileSystem::Remove(scratch("trashed.txt"), true));
    EXPECT_FALSE(fs::exists(m_folder / "trashed.txt"));
    // With undo the file is moved into the trash below XDG_DATA_HOME under its own name, with its
    // content intact.
    const fs::path inTrash = fs::path(std::getenv("XDG_DATA_HOME")) / "Trash" / "files" / "trashed.txt";
    EXPECT_EQ(test::ReadFileBytes(inTrash), "keep me");
    // The file has already left its place, so a second removal fails.
    EXPECT_FALSE(FileSystem::Remove(scratch("trashed.txt"), true));
}

TEST(FileSystemFolders, TemporaryFolderIsTheUsersRuntimeFolder)
{
    const String runtime = FromUTF8(std::getenv("XDG_RUNTIME_DIR"));
    EXPECT_EQ(FileSystem::TempFolder(), runtime + u"/");
    const FilePath a = FileSystem::NewTempFilePath();
    const FilePath b = FileSystem::NewTempFilePath();
    // Each call creates an empty file, as the loop below confirms, so the second call cannot
    // return the same name.
    EXPECT_NE(a, b);
    for (const FilePath& path : {a, b})
    {
        EXPECT_TRUE(path.startsWith(runtime + u"/tmp")) << ToUTF8(path);
        EXPECT_TRUE(FileSystem::IsFile(path));
        EXPECT_EQ(FileSystem::Size(path), 0);
    }
}

TEST(FileSystemFolders, WithoutRuntimeFolderAPrivateFolderUnderTMPDIR)
{
    // Copied into a string, because the pointer from getenv may become invalid once the variable
    // is unset.
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    const fs::path tmp = std::getenv("TMPDIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    const FilePath folder = FileSystem::TempFolder();
    ASSERT_TRUE(folder.startsWith(test::PathText(tmp) + u"/sorvant-")) << ToUTF8(folder);
    const fs::path native(ToUTF8(folder));
    // The fallback folder sits in a shared place, so its mode must be exactly 0700, with no rights
    // for group or others.
    EXPECT_EQ(fs::status(native).permissions(), fs::perms::owner_all);

    // A name that someone else made a link cannot be taken over.
    fs::remove(native);
    fs::create_directories(tmp / "elsewhere");
    // native ends in a slash, so parent_path only strips that slash and gives the bare name under
    // which the link is made.
    fs::create_directory_symlink(tmp / "elsewhere", native.parent_path());
    // The link leads to a real folder, yet it is refused: both functions return an empty path.
    EXPECT_EQ(FileSystem::TempFolder(), u"");
    EXPECT_EQ(FileSystem::NewTempFilePath(), u"");
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

TEST(FileSystemFolders, ProgramAndDataFolders)
{
    const FilePath executable = FileSystem::ExecutablePath();
    // Depends on the test program being named core_tests.
    EXPECT_TRUE(executable.endsWith(u"/core_tests")) << ToUTF8(executable);
    EXPECT_TRUE(FileSystem::IsFile(executable));

    const FilePath startup = FileSystem::StartupDirectory();
    // Holds only while the current directory is the one the program started in, which the
    // fixture's TearDown ensures.
    EXPECT_EQ(startup, test::PathText(fs::current_path()) + u"/");

    EXPECT_EQ(EngineDataDirectory(), FromUTF8(std::getenv("XDG_DATA_HOME")) + u"/Sorvant/20160812/x86/");

    // /proc is a mount point of its own, so the volume is that folder and not the root.
    EXPECT_EQ(FileSystem::VolumePath(u"/proc/self/status"), u"/proc/");
    // The mount that holds the startup folder differs between machines, so only the slash at the
    // end and the common prefix are checked.
    const FilePath volume = FileSystem::VolumePath(startup);
    EXPECT_TRUE(volume.endsWith(u"/"));
    EXPECT_TRUE(startup.startsWith(volume));
    EXPECT_EQ(FileSystem::VolumePath(u"/64000"), u"");
}
