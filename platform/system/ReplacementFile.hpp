#pragma once
// Writing a file so that it is either replaced whole or left as it was: the
// bytes go to a new file beside the target, which is renamed over the
// target only once everything has been written and synced. A reader, a
// crash or a full disk never sees half a file.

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
    // that is not a regular file (a folder, a device, a FIFO) or that its
    // owner may not write (marked read-only) is refused at once: nothing
    // opened, the result not open. A symbolic link is followed, so the file
    // it points to is replaced and the link stays.
    static ReplacementFile Begin(const std::string& target);

    bool isOpen() const { return m_file.isOpen(); }
    PosixFile& file() { return m_file; }

    // Syncs the new file, gives it the old file's permissions, renames it
    // over the target and syncs the folder. False leaves the target as it
    // was before Begin.
    [[nodiscard]] bool commit();
    // Closes and deletes the new file; the target stays untouched.
    void discard();

private:
    PosixFile m_file;
    std::string m_target;
    std::string m_temporary;
    unsigned m_mode = 0;
};

} // namespace sorv::platform
