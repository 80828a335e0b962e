#pragma once
// An IWriter into a file, buffered: small writes gather in a 65536-byte
// buffer, larger ones go to the file directly. Copies share the file; it
// closes when the last copy goes. A failed write is sticky: later writes
// accept nothing and flush() and close() answer false, so a caller always
// learns that bytes were lost.

#include "engine/core/FilePath.hpp"
#include "engine/core/IWriter.hpp"
#include "engine/core/OpenMode.hpp"

#include <memory>

namespace sorv {

class BinaryWriter : public IWriter
{
public:
    static constexpr std::size_t BufferSize = 65536;

    // Closed.
    BinaryWriter();
    // Opens at once; a failure is logged and leaves it closed.
    BinaryWriter(const FilePath& path, OpenMode mode);

    // Closes what was open first and creates missing parent folders.
    // Embedded paths are read-only and never open.
    [[nodiscard]] bool open(const FilePath& path, OpenMode mode);
    // Writes out the buffer and closes the file. True when every accepted
    // byte reached the file (with Replace: and the new file took the old
    // one's place); false when a write failed or nothing was open.
    [[nodiscard]] bool close();
    // Closes without keeping the new file of Replace: the file it was to
    // replace stays as it was. Trunc and Append have written into the file
    // itself, so for them this is close().
    void discard();

    // The system's words for why the last open, write or close failed
    // ("No space left on device"); empty while nothing has.
    String failureReason() const;

    bool isOpened() const override;
    // Bytes in the file, counting those still in the buffer.
    int64 size() override;
    int64 getPos() override;
    bool setPos(int64 pos) override;
    std::size_t write(const void* src, std::size_t size) override;
    using IWriter::write;
    [[nodiscard]] bool flush() override;

private:
    class CBinaryWriter;
    std::shared_ptr<CBinaryWriter> m_impl;
};

} // namespace sorv
