/*
 * Checks a reference counted stream over a 1000-byte reader: seeking, reading on the calling
 * thread, refused arguments, and closing with reads still queued. Each case builds its own
 * fixture, which owns the reader and one reference to the stream. No case here gets a worker
 * running, so a read begun asynchronously stays pending until close drops it, and the counts and
 * flags checked afterwards don't depend on timing.
 */
#include "tests/media/support/StreamProbes.hpp"

#include <gtest/gtest.h>

namespace sorv {
namespace {

using test::CountingBytes;
using test::GatedReader;

constexpr uint64 Size = 1000;

// Held by the test; released at the end of each case.
struct Stream
{
    GatedReader reader{CountingBytes(Size)};
    ReaderStream* stream = ReaderStream::Create(reader);
    // The body runs before the members are destroyed, so the stream's reference is dropped while
    // the reader it was created on still exists.
    ~Stream() { stream->release(); }
    ReaderStream* operator->() const { return stream; }
};

uint64 Position(ReaderStream& stream)
{
    // A failed call is recorded and the helper goes on to return 0, because gtest's ASSERT macros
    // can't be used in a function that returns a value.
    uint64 at = 0;
    EXPECT_EQ(stream.getCurrentPosition(&at), StreamResult::Ok);
    return at;
}

TEST(ReaderStream, SeeksClampToTheReader)
{
    struct Case
    {
        uint64 from;
        int32 origin;
        int64 offset;
        StreamResult result;
        uint64 to;
    };
    // Origin 0 counts from the start and 1 from the current position: 40 - 100 clamps to 0, 40 +
    // 10 gives 50. From 500, INT64_MAX more would overflow a signed sum, yet has to land on 1000.
    // Origin 2 is refused and leaves the position at 40.
    const Case cases[] = {
        {40, 1, -100, StreamResult::Ok, 0},
        {40, 1, 10, StreamResult::Ok, 50},
        {0, 0, Size + 1, StreamResult::Ok, Size},
        {500, 0, -5, StreamResult::Ok, 0},
        {500, 0, INT64_MAX, StreamResult::Ok, Size},
        {500, 1, INT64_MAX, StreamResult::Ok, Size},
        {40, 2, 0, StreamResult::InvalidArgument, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.origin << " " << c.offset);
        Stream s;
        ASSERT_EQ(s->setCurrentPosition(c.from), StreamResult::Ok);
        // 12345 lies beyond the stream, so a successful seek that doesn't write its result is
        // noticed.
        uint64 reported = 12345;
        EXPECT_EQ(s->seek(static_cast<SeekOrigin>(c.origin), c.offset, 0, &reported), c.result);
        EXPECT_EQ(Position(*s.stream), c.to);
        if (c.result == StreamResult::Ok)
        {
            EXPECT_EQ(reported, c.to);
        }
    }
    // Setting the position directly clamps as well: 1010 becomes 1000 and still returns Ok.
    Stream s;
    EXPECT_EQ(s->setCurrentPosition(Size + 10), StreamResult::Ok);
    EXPECT_EQ(Position(*s.stream), Size);
}

TEST(ReaderStream, ReadsAndEndOfStream)
{
    Stream s;
    uint64 length = 0;
    uint32 flags = 0;
    EXPECT_EQ(s->getLength(&length), StreamResult::Ok);
    EXPECT_EQ(length, Size);
    EXPECT_EQ(s->getCapabilities(&flags), StreamResult::Ok);
    EXPECT_EQ(flags, ReaderStream::IsReadable | ReaderStream::IsSeekable);
    // Starts as the opposite of the expected answer, so the call has to write it.
    bool end = true;
    ASSERT_EQ(s->setCurrentPosition(Size - 1), StreamResult::Ok);
    EXPECT_EQ(s->isEndOfStream(&end), StreamResult::Ok);
    EXPECT_FALSE(end);
    ASSERT_EQ(s->setCurrentPosition(990), StreamResult::Ok);
    uint8 buffer[20] = {};
    uint32 got = 0;
    // Only 10 bytes remain after 990; a short read is still Ok and reports the smaller count.
    EXPECT_EQ(s->read(buffer, 20, &got), StreamResult::Ok);
    EXPECT_EQ(got, 10u);
    // Each byte holds the low eight bits of its offset: 990 - 3 * 256 = 222, and 999 gives 231.
    EXPECT_EQ(buffer[0], static_cast<uint8>(990));
    EXPECT_EQ(buffer[9], static_cast<uint8>(999));
    EXPECT_EQ(Position(*s.stream), Size);
    EXPECT_EQ(s->isEndOfStream(&end), StreamResult::Ok);
    EXPECT_TRUE(end);
    // At the end a read succeeds with no bytes rather than failing; the count has to be
    // overwritten, as it still holds 10.
    EXPECT_EQ(s->read(buffer, 20, &got), StreamResult::Ok);
    EXPECT_EQ(got, 0u);
}

TEST(ReaderStream, NullPointersClosedReadersAndWhatIsNotThere)
{
    Stream s;
    uint8 buffer[4];
    uint32 count = 0;
    test::EndingCallback* callback = test::EndingCallback::Create(*s.stream);
    // The calls run here, in the listed order, while the reader is still open; the loop below only
    // compares their results.
    const std::pair<const char*, StreamResult> cases[] = {
        {"getCapabilities", s->getCapabilities(nullptr)},
        {"getLength", s->getLength(nullptr)},
        {"getCurrentPosition", s->getCurrentPosition(nullptr)},
        {"isEndOfStream", s->isEndOfStream(nullptr)},
        {"read buffer", s->read(nullptr, 4, &count)},
        {"read count", s->read(buffer, 4, nullptr)},
        {"beginRead buffer", s->beginRead(nullptr, 4, callback, nullptr)},
        {"beginRead callback", s->beginRead(buffer, 4, nullptr, nullptr)},
        {"endRead result", s->endRead(nullptr, &count)},
    };
    for (const auto& [name, result] : cases)
    {
        EXPECT_EQ(result, StreamResult::Pointer) << name;
    }
    EXPECT_EQ(s->setLength(10), StreamResult::NotImplemented);
    EXPECT_EQ(s->write(buffer, 4, &count), StreamResult::NotImplemented);
    EXPECT_EQ(s->flush(), StreamResult::NotImplemented);

    s.reader.setOpened(false);
    uint32 flags = 0;
    EXPECT_EQ(s->getCapabilities(&flags), StreamResult::Handle);
    EXPECT_EQ(s->read(buffer, 4, &count), StreamResult::Handle);
    EXPECT_EQ(s->startWorker(), StreamResult::Abort);
    callback->release();
}

TEST(ReaderStream, UnknownResultsAndCloseWithPendingReads)
{
    Stream s;
    test::EndingCallback* callback = test::EndingCallback::Create(*s.stream);
    test::GoneSignal::Flag firstGone, secondGone;
    uint8 first[8];
    uint8 second[8];
    // No worker: both requests stay pending.
    for (auto [buffer, flag] : {std::pair{first, &firstGone}, std::pair{second, &secondGone}})
    {
        test::GoneSignal* state = test::GoneSignal::Create(*flag);
        ASSERT_EQ(s->beginRead(buffer, 8, callback, state), StreamResult::Ok);
        // The request holds the only reference left.
        state->release();
    }
    // One reference is the test's own, and each of the two pending requests holds another.
    EXPECT_EQ(callback->refCount(), 3);
    // A result the stream never handed out: ending it fails and must leave the queued requests
    // alone.
    AsyncResult* stranger = AsyncResult::Create(*callback, nullptr);
    uint32 count = 0;
    EXPECT_EQ(s->endRead(stranger, &count), StreamResult::Fail);
    stranger->release();
    EXPECT_FALSE(firstGone.isGone());

    // Closing drops both requests without completing them, so their states go, the callback is
    // back to the test's one reference, and no bytes are consumed.
    EXPECT_EQ(s->close(), StreamResult::Ok);
    EXPECT_TRUE(firstGone.isGone());
    EXPECT_TRUE(secondGone.isGone());
    EXPECT_EQ(callback->refCount(), 1);
    EXPECT_EQ(callback->endedCount(), 0u);
    EXPECT_EQ(Position(*s.stream), 0u);
    EXPECT_EQ(s->close(), StreamResult::Ok);
    callback->release();
}

} // namespace
} // namespace sorv
