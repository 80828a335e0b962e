/*
 * Answers path questions and changes files by first deciding which kind of path it was given.
 * Embedded paths go to the resource lookup or are refused; the others are converted to UTF-8 and
 * passed to the platform layer. The test has to come first, because "/2000" would also be a valid
 * name in the root folder. Two results are kept for the life of the process: the working directory
 * at the start and the engine's data folder.
 */
#include "engine/core/FileSystem.hpp"

#include "engine/core/EmbeddedFile.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"
#include "platform/system/KnownFolders.hpp"
#include "platform/system/Paths.hpp"
#include "platform/system/Trash.hpp"

namespace sorv {

namespace {

// Message-table lines of the "-FileSystem" section.
constexpr uint32 EmptyDirectoryNameLine = 5;
constexpr uint32 CreateDirectoryFailedLine = 8;

bool IsResourcePresent(const FilePath& path)
{
    // Tests the pointer and not the size, as absence is marked by a null pointer.
    return FindEmbeddedFile(path).data() != nullptr;
}

platform::PathKind KindOf(const FilePath& path)
{
    return platform::KindOf(ToUTF8(path));
}

FilePath CaptureWorkingDirectory()
{
    const std::string directory = platform::CurrentDirectory();
    if (directory.empty())
    {
        return {};
    }
    const FilePath path = FromUTF8(directory);
    return path.endsWith(u"/") ? path : path + u'/';
}

const FilePath& StartupDirectoryStorage()
{
    // Being local to the function, the value is set on the first call, so static initialisers in
    // other source files can ask for it before the capture below has run.
    static const FilePath directory = CaptureWorkingDirectory();
    return directory;
}

// Taken during static initialisation, before main can change the working
// directory.
[[maybe_unused]] const FilePath& g_startupDirectoryCapture = StartupDirectoryStorage();

} // namespace

namespace FileSystem {

bool Exists(const FilePath& path)
{
    if (IsEmbeddedPathSyntax(path))
    {
        return IsResourcePresent(path);
    }
    return KindOf(path) != platform::PathKind::Missing;
}

bool IsFile(const FilePath& path)
{
    if (IsEmbeddedPathSyntax(path))
    {
        return IsResourcePresent(path);
    }
    return KindOf(path) == platform::PathKind::RegularFile;
}

bool IsDirectory(const FilePath& path)
{
    return !IsEmbeddedPathSyntax(path) && KindOf(path) == platform::PathKind::Directory;
}

bool IsEmbedded(const FilePath& path)
{
    return IsEmbeddedPathSyntax(path) && IsResourcePresent(path);
}

int64 Size(const FilePath& path)
{
    if (path.isEmpty())
    {
        return 0;
    }
    if (IsEmbeddedPathSyntax(path))
    {
        return static_cast<int64>(FindEmbeddedFile(path).size());
    }
    const std::string native = ToUTF8(path);
    const int64 fileSize = platform::RegularFileSize(native);
    // A negative size means the path is no regular file, and it is then measured as a folder. An
    // empty file gives 0 and must not take that way, hence the test for >= 0.
    return fileSize >= 0 ? fileSize : platform::DirectoryTotalSize(native);
}

bool CreateDirectories(const FilePath& path)
{
    if (path.isEmpty())
    {
        Logger::WriteMessage(LogLevel::Fail, EmptyDirectoryNameLine);
        return false;
    }
    if (IsEmbeddedPathSyntax(path))
    {
        return false;
    }
    std::string reason;
    if (!platform::CreateDirectories(ToUTF8(path), reason))
    {
        // The table's line blames the name whatever happened; the system's
        // reason follows it.
        Logger::Write(LogLevel::Fail, FormatWithSafely(Logger::GetMessage(CreateDirectoryFailedLine), path) + u" (" +
                                          FromUTF8(reason) + u")");
        return false;
    }
    return true;
}

bool CreateParentDirectories(const FilePath& path)
{
    if (path.isEmpty() || IsEmbeddedPathSyntax(path))
    {
        return false;
    }
    // The full path is taken first so that a bare name has a parent: with the working directory
    // "/home/u", "a.txt" gives "/home/u/".
    const FilePath parent = ParentPath(FullPath(path));
    return Exists(parent) || CreateDirectories(parent);
}

bool Remove(const FilePath& path, bool allowUndo)
{
    if (path.isEmpty() || IsEmbeddedPathSyntax(path))
    {
        return false;
    }
    const std::string native = ToUTF8(path);
    if (allowUndo)
    {
        // Only NoTrash goes on to the permanent deletion below. Failed returns at once, so a file
        // the user expected to get back is not destroyed.
        switch (platform::MoveToTrash(native))
        {
        case platform::TrashResult::Trashed:
            return true;
        case platform::TrashResult::Failed:
            return false;
        case platform::TrashResult::NoTrash:
            Logger::Write(
                LogLevel::Warning,
                FormatWith(u"FileSystem::Remove(): \"{}\" を移せるごみ箱がないため、完全に削除します。", path));
            break;
        }
    }
    return platform::RemoveAll(native);
}

FilePath TempFolder()
{
    const std::string folder = platform::PrivateTempFolder();
    // The folder exists by now, so NormalizePath can add the closing "/".
    return folder.empty() ? FilePath() : NormalizePath(FromUTF8(folder));
}

FilePath NewTempFilePath()
{
    const std::string folder = platform::PrivateTempFolder();
    if (folder.empty())
    {
        return {};
    }
    // The file is created here and not merely named, which keeps the name taken until the caller
    // uses it.
    const std::string file = platform::CreateUniqueFile(folder, "tmp");
    return file.empty() ? FilePath() : NormalizePath(FromUTF8(file));
}

FilePath ExecutablePath()
{
    const std::string file = platform::ExecutableFile();
    return file.empty() ? FilePath() : NormalizePath(FromUTF8(file));
}

FilePath StartupDirectory()
{
    return StartupDirectoryStorage();
}

} // namespace FileSystem

FilePath EngineDataDirectory()
{
    // The lambda runs on the first call only, so a later change of the environment has no effect.
    // A data home of "/home/u/.local/share" gives "/home/u/.local/share/Sorvant/20160812/x86/".
    static const FilePath directory = []
    {
        const std::string dataHome = platform::UserDataHome();
        if (dataHome.empty())
        {
            return FilePath(u"_TEMP/");
        }
        return FromUTF8(dataHome) + u"/Sorvant/20160812/x86/";
    }();
    return directory;
}

} // namespace sorv
