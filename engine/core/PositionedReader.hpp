#pragma once
// The reads at the position, written once for every reader: a read there
// moves the position by the count read, a look ahead leaves it.

#include "engine/core/IReader.hpp"

namespace sorv {

class PositionedReader : public IReader
{
public:
    using IReader::lookahead;
    using IReader::read;

    int64 read(void* dst, int64 size) final
    {
        const int64 n = readLeavingPosition(dst, getPos(), size);
        // What was read lies inside the range every skip allows.
        skip(n);
        return n;
    }
    int64 lookahead(void* dst, int64 size) const final { return lookahead(dst, getPos(), size); }

protected:
    // A read at pos that does not move the position: a look ahead, unless
    // the reader reads its source otherwise.
    virtual int64 readLeavingPosition(void* dst, int64 pos, int64 size) { return lookahead(dst, pos, size); }
};

} // namespace sorv
