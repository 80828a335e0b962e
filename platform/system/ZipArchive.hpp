#pragma once
// Reading ZIP archives (stored and deflated entries) from a file or from
// bytes in memory.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorv::platform {

class ZipArchive
{
public:
    struct Entry
    {
        std::string name; // as stored, without any cut
        bool utf8Name;    // the archive marks the name as UTF-8
        // The UTF-8 name of a Unicode path field that belongs to name.
        std::optional<std::string> unicodePath;
    };

    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Both close what was open first. A file is read as needed; bytes are
    // kept by the archive for as long as it is open.
    [[nodiscard]] bool openFile(const std::string& path);
    [[nodiscard]] bool openMemory(std::vector<unsigned char> bytes);
    void close();
    bool isOpen() const;

    // In the order of the central directory.
    const std::vector<Entry>& entries() const;

    // Hands the entry's bytes to sink in blocks; true when the whole entry
    // was read, its checksum matched and sink accepted every block.
    // Encrypted entries and unknown compression methods fail.
    [[nodiscard]] bool readEntry(std::size_t index,
                                 const std::function<bool(const void* data, std::size_t size)>& sink);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace sorv::platform
