/*
 * Neither function keeps state of its own: the reader's position is the only thing carried between
 * calls, so a read starts wherever the last seek, clamped or not, left it.
 */
#include "engine/audio/ReaderCallbacks.hpp"

#include <algorithm>

namespace sorv::reader_callbacks {

std::size_t Read(IReader& reader, void* dst, std::size_t count)
{
    const int64 left = std::max<int64>(0, reader.size() - reader.getPos());
    // Capping count at INT64_MAX before the cast keeps a huge request from turning negative. With
    // 30 bytes left, a request for 100 reads 30.
    const int64 n = std::min<int64>(left, static_cast<int64>(std::min<std::size_t>(count, INT64_MAX)));
    return n > 0 ? static_cast<std::size_t>(std::max<int64>(0, reader.read(dst, n))) : 0;
}

int64 Seek(IReader& reader, int64 offset, int whence)
{
    int64 base = 0;
    switch (whence)
    {
    case 0:
        base = 0;
        break;
    case 1:
        base = reader.getPos();
        break;
    case 2:
        base = reader.size();
        break;
    default:
        return -1;
    }
    // Saturating, so a forged offset cannot overflow.
    const int64 target = offset > 0 && base > INT64_MAX - offset ? INT64_MAX : base + offset;
    if (target < 0)
    {
        reader.setPos(0);
        return -1;
    }
    if (target > reader.size())
    {
        reader.setPos(reader.size());
        return -1;
    }
    reader.setPos(target);
    return target;
}

} // namespace sorv::reader_callbacks
