/*
 * Checks the seek and read callbacks over a ByteArray, and the capacity computed for a decode, at
 * the edges of their ranges: positions outside the data, reads past the end, and totals larger
 * than the input can account for.
 */
#include "engine/audio/ReaderCallbacks.hpp"
#include "engine/audio/DecodeCapacity.hpp"
#include "engine/core/ByteArray.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace sorv {
namespace {

TEST(ReaderCallbacks, SeeksClampToTheData)
{
    struct Case
    {
        int64 from, offset;
        int whence;
        int64 result, position;
    };
    // whence is 0 for the start, 1 for the current position and 2 for the end. A target outside 0
    // to 100 returns -1 yet still moves to the nearer end, while an unknown whence leaves the
    // position at 40. With INT64_MAX, 40 + offset would overflow int64.
    const Case cases[] = {
        {40, 10, 0, 10, 10},   {40, -5, 0, -1, 0},   {40, 5, 1, 45, 45},
        {40, 100, 1, -1, 100}, {40, 0, 2, 100, 100}, {40, -10, 2, 90, 90},
        {40, 1, 2, -1, 100},   {40, 5, 3, -1, 40},   {40, INT64_MAX, 1, -1, 100},
    };
    const std::vector<uint8> bytes(100);
    for (const Case& c : cases)
    {
        ByteArray reader(bytes.data(), 100);
        reader.setPos(c.from);
        EXPECT_EQ(reader_callbacks::Seek(reader, c.offset, c.whence), c.result) << c.offset << " " << c.whence;
        EXPECT_EQ(reader.getPos(), c.position) << c.offset << " " << c.whence;
    }
}

TEST(ReaderCallbacks, ReadsAreCutToWhatIsLeft)
{
    const std::vector<uint8> bytes{1, 2, 3, 4, 5};
    ByteArray reader(bytes.data(), 5);
    reader.setPos(3);
    uint8 out[8] = {};
    EXPECT_EQ(reader_callbacks::Read(reader, out, 8), 2u);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(reader_callbacks::Read(reader, out, 8), 0u);
}

TEST(DecodeCapacity, BoundedByTheInput)
{
    struct Case
    {
        int64 total, bytes;
        uint32 capacity;
    };
    // The claimed total counts only up to 256 per input byte: 100 bytes allow 25600.
    for (const Case c : {Case{1000, 100, 1000}, Case{1000000, 100, 25600}, Case{-1, 100, 0}, Case{0, 100, 0},
                         Case{INT64_MAX, INT64_MAX, INT32_MAX}})
    {
        EXPECT_EQ(DecodeCapacity(c.total, c.bytes), c.capacity) << c.total;
    }
}

} // namespace
} // namespace sorv
