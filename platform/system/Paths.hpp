#pragma once
// File system queries and changes on UTF-8 paths.

#include <cstdint>
#include <string>

namespace sorv::platform {

enum class PathKind
{
    Missing,
    RegularFile,
    Directory,
    Other, // device, FIFO, socket
};

// What the path names, following symbolic links.
PathKind KindOf(const std::string& path);
// A regular file's size; -1 for anything else.
std::int64_t RegularFileSize(const std::string& path);
// The sizes of the regular files in a folder and all its subfolders.
// Symbolic links are not followed, so a link cycle cannot loop; what cannot
// be read counts 0.
std::int64_t DirectoryTotalSize(const std::string& path);
// What a symbolic link finally names, every link on the way followed; ""
// when path is no link or its target does not exist.
std::string LinkTarget(const std::string& path);
// The working directory; "" when it cannot be read.
std::string CurrentDirectory();
// The running executable's path; "" when the system cannot say.
std::string ExecutableFile();
// The folder with every missing parent. False, with the system's reason in
// error, when it is not a folder afterwards.
[[nodiscard]] bool CreateDirectories(const std::string& path, std::string& error);
// Deletes a file, a link or a folder with all its content; links are
// removed, never followed. False when nothing was there or something stayed.
[[nodiscard]] bool RemoveAll(const std::string& path);
// The mount point of the file system that holds an absolute path (of its
// nearest existing ancestor when the path does not exist), ending with "/".
std::string MountPointOf(const std::string& absolutePath);

} // namespace sorv::platform
