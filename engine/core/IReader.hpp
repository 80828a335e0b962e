#pragma once
// A readable byte source with 64-bit sizes and positions: a file, an
// embedded resource, bytes in memory or one entry of an archive.

#include "engine/core/Types.hpp"

namespace sorv {

class IReader
{
public:
    virtual ~IReader() = default;
    virtual bool isOpened() const = 0;
    virtual int64 size() const = 0;
    virtual int64 getPos() const = 0;
    // False, position unchanged, when pos is below 0 or beyond the size.
    virtual bool setPos(int64 pos) = 0;
    // Moves the position by offset; returns the new position.
    virtual int64 skip(int64 offset) = 0;
    // Up to size bytes from pos; returns the count read.
    virtual int64 read(void* dst, int64 pos, int64 size) = 0;
    // Up to size bytes at the position, which advances by the count read.
    virtual int64 read(void* dst, int64 size) = 0;
    virtual bool supportsLookahead() const = 0;
    // Like read, but the position does not move.
    virtual int64 lookahead(void* dst, int64 pos, int64 size) const = 0;
    virtual int64 lookahead(void* dst, int64 size) const = 0;
};

} // namespace sorv
