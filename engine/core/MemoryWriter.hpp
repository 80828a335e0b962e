#pragma once
// An IWriter into a growing block of memory. Copies share the bytes.

#include "engine/core/ByteArray.hpp"
#include "engine/core/IWriter.hpp"

#include <memory>

namespace sorv {

class MemoryWriter : public IWriter
{
public:
    MemoryWriter();

    // Moves the bytes written so far into an opened ByteArray; the writer
    // is left empty at position 0.
    ByteArray takeBytes();

    bool isOpened() const override { return true; }
    int64 size() override;
    int64 getPos() override;
    bool setPos(int64 pos) override;
    // Overwrites from the position and grows the data where the write goes
    // past its end; bytes after the end of the write are kept.
    std::size_t write(const void* src, std::size_t size) override;
    using IWriter::write;
    [[nodiscard]] bool flush() override { return true; }

private:
    class CMemoryWriter;
    std::shared_ptr<CMemoryWriter> m_impl;
};

} // namespace sorv
