#pragma once
// An IReader over a file, or over a resource embedded in the executable
// (read in place, never copied). Copies share the open file and position;
// the file closes when the last copy goes.

#include "engine/core/ByteArray.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/PositionedReader.hpp"

#include <memory>

namespace sorv {

class BinaryReader : public PositionedReader
{
public:
    // Closed.
    BinaryReader();
    // Opens at once; a failure is logged and leaves it closed.
    explicit BinaryReader(const FilePath& path);

    // Closes what was open first. Only regular files and present embedded
    // resources open; the size is taken now and not updated later.
    [[nodiscard]] bool open(const FilePath& path);
    void close();
    // Everything from position 0; not opened when the reader is closed.
    ByteArray readAll();

    using PositionedReader::lookahead;
    using PositionedReader::read;

    bool isOpened() const override;
    int64 size() const override;
    int64 getPos() const override;
    // False, position unchanged, outside 0..size() and on a closed reader.
    bool setPos(int64 pos) override;
    // A resource's position is clamped to 0..size(); a file's may pass the
    // end (reads then give 0) but never go below 0.
    int64 skip(int64 offset) override;
    // A negative pos reads nothing and leaves the position.
    int64 read(void* dst, int64 pos, int64 size) override;
    bool supportsLookahead() const override { return true; }
    int64 lookahead(void* dst, int64 pos, int64 size) const override;

private:
    class CBinaryReader;
    std::shared_ptr<CBinaryReader> m_impl;
};

} // namespace sorv
