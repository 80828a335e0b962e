#pragma once
// Writing a file so that it is either replaced whole or left as it was: the
// bytes go to a new file beside the target, which is renamed over the
// target only once everything has been written and synced. A reader, a
// crash or a full disk never sees half a file.
//
// A file the user may write where a new file beside it cannot take its
// place (a folder they may not write, a file of another owner whose owner
// and group the new one could not keep) is written in place: the new bytes
// gather in memory, the disk space for them is reserved before the first
// old byte is overwritten, and the old bytes, kept in memory, are put back
// if the write fails.

#include "platform/system/PosixFile.hpp"

#include <string>

namespace sorv::platform {

class ReplacementFile
{
public:
    ReplacementFile() = default;
    // Discards the new file unless commit succeeded.
    ~ReplacementFile();
    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&& other) noexcept;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Starts replacing target (UTF-8), or a new file of that name. A target
    // that is not a regular file (a folder, a device, a FIFO), that the user
    // may not write (as the kernel decides, group bits and ACLs included),
    // or that no one may write (marked read-only, which root's access would
    // pass) is refused at once: nothing opened, the result not open, the
    // reason in error(). A symbolic link is followed, so the file it points
    // to is replaced and the link stays.
    static ReplacementFile Begin(const std::string& target);

    bool isOpen() const { return m_file.isOpen(); }
    // Where the new bytes go.
    PosixFile& file() { return m_file; }

    // Syncs the new file, gives it the old file's permissions and owner,
    // renames it over the target and syncs the folder; or, in place, writes
    // the new bytes over the old ones and syncs them. False leaves the
    // target as it was before Begin.
    [[nodiscard]] bool commit();
    // Closes and deletes the new file; the target stays untouched.
    void discard();

    // The system's error number for what failed in Begin or commit; 0 while
    // nothing has.
    int error() const { return m_error; }

private:
    bool beginInPlace();
    bool commitRename();
    bool commitInPlace();

    PosixFile m_file;
    // The target itself while it is written in place.
    PosixFile m_original;
    std::string m_target;
    std::string m_temporary;
    unsigned m_mode = 0;
    int m_error = 0;
};

} // namespace sorv::platform
