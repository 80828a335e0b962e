#pragma once
// An IReader over bytes it owns. Copies share the bytes and the position.

#include "engine/core/Array.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/PositionedReader.hpp"

#include <memory>

namespace sorv {

class ByteArray : public PositionedReader
{
public:
    // Empty and not opened.
    ByteArray();
    // Takes the bytes over; opened at position 0.
    explicit ByteArray(Array<uint8>&& bytes);
    // Copies size bytes; null data (or a negative size) leaves it empty and
    // not opened.
    ByteArray(const void* data, int64 size);

    // The same on this object and its copies.
    bool create(Array<uint8>&& bytes);
    [[nodiscard]] bool create(const void* data, int64 size);

    const uint8* data() const;
    // Writes every byte to a new file that replaces path whole; true when
    // the file was written completely.
    [[nodiscard]] bool save(const FilePath& path) const;

    using PositionedReader::lookahead;
    using PositionedReader::read;

    bool isOpened() const override;
    int64 size() const override;
    int64 getPos() const override;
    bool setPos(int64 pos) override;
    // Not clamped: reads past the end then give 0 bytes.
    int64 skip(int64 offset) override;
    int64 read(void* dst, int64 pos, int64 size) override;
    bool supportsLookahead() const override { return true; }
    int64 lookahead(void* dst, int64 pos, int64 size) const override;

private:
    class CByteArray;
    std::shared_ptr<CByteArray> m_impl;
};

} // namespace sorv
