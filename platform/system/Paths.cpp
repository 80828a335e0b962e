/*
 * Asks the file system about paths and creates or deletes folders, partly through stat and partly
 * through std::filesystem. The queries report failure in the value they return: Missing, -1, an
 * empty string, or a sum that leaves out what could not be read. The functions share no state and
 * remember nothing, so an answer describes only the moment of the call.
 */
#include "platform/system/Paths.hpp"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace sorv::platform {

namespace fs = std::filesystem;

PathKind KindOf(const std::string& path)
{
    struct stat status = {};
    // stat follows links, so a dangling link is Missing, and so is a path whose parent folder may
    // not be searched.
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
    {
        return PathKind::Missing;
    }
    if (S_ISREG(status.st_mode))
    {
        return PathKind::RegularFile;
    }
    return S_ISDIR(status.st_mode) ? PathKind::Directory : PathKind::Other;
}

std::int64_t RegularFileSize(const std::string& path)
{
    struct stat status = {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    {
        // An empty file has size 0, so failure needs a value of its own.
        return -1;
    }
    return static_cast<std::int64_t>(status.st_size);
}

std::int64_t DirectoryTotalSize(const std::string& path)
{
    // Folder by folder rather than one recursive walk: a walk ends at the
    // first folder it cannot open, and the sum of a folder that vanished
    // meanwhile (as under /proc) would pass for the whole.
    std::int64_t total = 0;
    std::vector<fs::path> pending{fs::path(path)};
    while (!pending.empty())
    {
        // Moved out before the pop destroys the element; the pushes below may also reallocate the
        // vector.
        const fs::path folder = std::move(pending.back());
        pending.pop_back();
        std::error_code error;
        // An error ends the listing of this folder alone: what it has added stays in the sum, and
        // the next pending folder starts with a fresh error code.
        for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        {
            std::error_code entryError;
            // The type of the entry itself, not of what a link names: a link matches neither
            // branch and adds nothing.
            const fs::file_type type = it->symlink_status(entryError).type();
            if (type == fs::file_type::directory)
            {
                pending.push_back(it->path());
            }
            else if (type == fs::file_type::regular)
            {
                const std::uintmax_t size = it->file_size(entryError);
                if (!entryError)
                {
                    // Lengths are summed, not disk blocks: a sparse file counts in full, and a
                    // file with two hard links in the tree counts twice.
                    total += static_cast<std::int64_t>(size);
                }
            }
        }
    }
    return total;
}

std::string LinkTarget(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !fs::is_symlink(fs::symlink_status(path, error)))
    {
        return {};
    }
    // canonical also resolves links among the parent folders and gives an absolute path; a missing
    // target or a link loop sets error.
    const fs::path target = fs::canonical(path, error);
    return error ? std::string() : target.string();
}

std::string CurrentDirectory()
{
    std::string buffer(PATH_MAX, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr)
    {
        // Only ERANGE means the buffer was too small. It doubles while it is at most 1 MiB, so the
        // last attempt is made with 2 MiB.
        if (errno != ERANGE || buffer.size() > (1u << 20))
        {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

std::string ExecutableFile()
{
    std::error_code error;
    // The link's text is taken as the kernel gives it; once the executable has been deleted, it
    // ends in " (deleted)".
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

bool CreateDirectories(const std::string& path, std::string& error)
{
    std::error_code code;
    fs::create_directories(path, code);
    // The state afterwards decides, since create_directories also returns false for a folder that
    // already existed.
    if (fs::is_directory(path))
    {
        return true;
    }
    error = code ? code.message() : "not a directory";
    return false;
}

bool RemoveAll(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t removed = fs::remove_all(path, error);
    // remove_all returns 0 without an error when nothing was there, so the count has to be checked
    // too.
    return !error && removed != 0 && removed != static_cast<std::uintmax_t>(-1);
}

// With a disk mounted at /mnt/usb and no folder "new" on it, "/mnt/usb/new/a.txt" first shrinks to
// "/mnt/usb", the nearest path that exists. Its parent /mnt lies on another device, so the climb
// stops there and the result is "/mnt/usb/".
std::string MountPointOf(const std::string& absolutePath)
{
    fs::path current = fs::path(absolutePath).lexically_normal();
    if (!current.has_filename() && current != current.root_path())
    {
        current = current.parent_path(); // "/a/b/" names the folder "/a/b"
    }
    struct stat status = {};
    while (::stat(current.c_str(), &status) != 0)
    {
        // Nothing is left to shorten; a relative path with no existing part ends here as an empty
        // one.
        if (current == current.root_path() || current.empty())
        {
            return {};
        }
        current = current.parent_path();
    }
    // Climb while the parent lies on the same device.
    while (current != current.root_path())
    {
        const fs::path parent = current.parent_path();
        struct stat parentStatus = {};
        if (::stat(parent.c_str(), &parentStatus) != 0 || parentStatus.st_dev != status.st_dev ||
            (parentStatus.st_ino == status.st_ino && parentStatus.st_dev == status.st_dev))
        {
            break;
        }
        current = parent;
        // status must keep describing current, because the next round compares its device with
        // that of the next parent.
        status = parentStatus;
    }
    std::string result = current.string();
    // The root already ends with a slash and must not become "//".
    if (result.empty() || result.back() != '/')
    {
        result.push_back('/');
    }
    return result;
}

} // namespace sorv::platform
