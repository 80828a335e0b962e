#pragma once
// An IReader over one entry of an archive: a window of the archive's shared
// source that never reaches outside the entry or the archive. Every read
// first positions the shared source, so the readers of one archive can be
// used in turn on one thread.

#include "engine/core/PositionedReader.hpp"

#include <memory>

namespace sorv {

class ArchivedFileReader : public PositionedReader
{
public:
    // Empty: not opened, size 0.
    ArchivedFileReader() = default;
    // An offset beyond the source's end is moved to the end, and a size
    // reaching past the end is cut there.
    ArchivedFileReader(std::shared_ptr<IReader> source, uint64 offset, uint64 size);

    using PositionedReader::lookahead;
    using PositionedReader::read;

    bool isOpened() const override;
    int64 size() const override;
    int64 getPos() const override;
    bool setPos(int64 pos) override;
    // Clamped to 0..size().
    int64 skip(int64 offset) override;
    // The position stays where it was.
    int64 read(void* dst, int64 pos, int64 size) override;
    bool supportsLookahead() const override;
    int64 lookahead(void* dst, int64 pos, int64 size) const override;

protected:
    // Through the source's read, which every source has.
    int64 readLeavingPosition(void* dst, int64 pos, int64 size) override { return read(dst, pos, size); }

private:
    // How many of size bytes at pos lie inside the entry; 0 when none.
    int64 available(int64 pos, int64 size) const;

    std::shared_ptr<IReader> m_source;
    int64 m_offset = 0;
    int64 m_size = 0;
    int64 m_pos = 0;
};

} // namespace sorv
