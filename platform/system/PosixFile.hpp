#pragma once
// An open file descriptor with the few operations the engine's byte readers
// and writers need. Paths are UTF-8. Interrupted calls are retried and short
// transfers continued, so a count below the one asked means the end of the
// file or an error.

#include <cstddef>
#include <cstdint>
#include <string>

namespace sorv::platform {

class PosixFile
{
public:
    PosixFile() = default;
    ~PosixFile();
    PosixFile(PosixFile&& other) noexcept;
    PosixFile& operator=(PosixFile&& other) noexcept;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    // An existing regular file; directories, devices and pipes are refused
    // (a pipe would block the open).
    [[nodiscard]] static PosixFile OpenForReading(const std::string& path);
    // Created when missing; emptied when truncate is true. Writes go to the
    // current position, which starts at 0.
    [[nodiscard]] static PosixFile OpenForWriting(const std::string& path, bool truncate);
    // Takes over a descriptor that is already open.
    static PosixFile Adopt(int descriptor);

    bool isOpen() const { return m_fd >= 0; }
    // The size now, or -1 when the file cannot be asked.
    std::int64_t size() const;
    // Up to size bytes at pos; does not move the position.
    std::int64_t readAt(void* dst, std::int64_t pos, std::int64_t size) const;
    // Writes at the position; returns the count that reached the file.
    std::size_t write(const void* src, std::size_t size);
    // The new position, or -1 when the move is refused.
    std::int64_t seek(std::int64_t pos);
    std::int64_t seekToEnd();
    std::int64_t tell() const;
    [[nodiscard]] bool sync();
    // Sets the size: cut, or grown with zeros.
    [[nodiscard]] bool truncate(std::int64_t size);
    // Makes the file's blocks up to size exist on the disk, growing the
    // file with zeros, so that writes below size cannot meet a full disk.
    // False with the reason in errno.
    [[nodiscard]] bool reserve(std::int64_t size);
    // Permission bits, as chmod takes them.
    [[nodiscard]] bool setMode(unsigned mode);
    // False when the kernel reported an error at close (a deferred write).
    [[nodiscard]] bool close();

private:
    explicit PosixFile(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

} // namespace sorv::platform
