#pragma once
// Questions about paths and the special folders. A path that is "/" followed
// by decimal digits names a file embedded in the executable (read-only);
// every other path is a file system path. Linux names are case-sensitive and
// a backslash is an ordinary character in them, so "/" is the only
// separator. No function throws: failures are false, 0 or "".

#include "engine/core/FilePath.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

namespace FileSystem {

// Something (a file or folder of any kind) exists; for an embedded path,
// its resource is present.
bool Exists(const FilePath& path);
// A regular file exists; for an embedded path, its resource is present.
bool IsFile(const FilePath& path);
// A folder exists; false for embedded paths.
bool IsDirectory(const FilePath& path);
// An embedded path whose resource is present.
bool IsEmbedded(const FilePath& path);
// A file's size, a folder's total over all subfolders, or a resource's size;
// 0 when there is nothing.
int64 Size(const FilePath& path);

// Absolute, with "." and ".." resolved by their text (links are not
// followed) and a "/" after an existing folder. "" and embedded paths stay
// as they are. A relative path is resolved against the working directory
// at the time of the call.
FilePath FullPath(const FilePath& path);
// The key under which a file is watched: its full path. Linux names that
// differ only in case are different files, so the case is kept.
FilePath LowercasedFullPath(const FilePath& path);
// The last component of the full path, without a folder's trailing "/".
FilePath FileName(const FilePath& path);
// FileName before its last "."; the whole name when it has none.
FilePath BaseName(const FilePath& path);
// The lower-cased text after the last "." of the last component of the path
// as given; "" when there is none and for embedded paths.
String Extension(const FilePath& path);
// The folder that holds the full path, ending with "/"; "" for "/", "" and
// embedded paths.
FilePath ParentPath(const FilePath& path);
// The mount point of the file system that holds the path, ending with "/".
FilePath VolumePath(const FilePath& path);
// Appends "/" to a path that names an existing folder and lacks it.
FilePath NormalizePath(const FilePath& path);

// True when the folder and all its parents exist afterwards. Logs the empty
// path and a failure (for example a parent that is a regular file).
[[nodiscard]] bool CreateDirectories(const FilePath& path);
// True when the folder that holds the path exists afterwards.
[[nodiscard]] bool CreateParentDirectories(const FilePath& path);
// Deletes a file, link or folder with its content. With allowUndo it goes
// to the user's trash; where no trash can take it, it is deleted for good
// and a line is logged. False when nothing was deleted.
[[nodiscard]] bool Remove(const FilePath& path, bool allowUndo);

// The user's private temporary folder, ending with "/"; "" when none can
// be had.
FilePath TempFolder();
// A new, empty file with a unique name beginning "tmp" in TempFolder(); the
// caller removes it. "" on failure.
FilePath NewTempFilePath();
// The running executable.
FilePath ExecutablePath();
// The working directory when the program started, ending with "/".
FilePath StartupDirectory();

} // namespace FileSystem

// The engine's data folder: $XDG_DATA_HOME (default ~/.local/share) +
// "/Sorvant/20160812/x86/", or "_TEMP/" when the user has no home. Worked
// out once per process; the folder is made by the writers that fill it.
FilePath EngineDataDirectory();

} // namespace sorv
