// The byte stream's worker: reads queued and completed one by one, and a
// Close that meets them on the way.
#include "tests/media/support/StreamProbes.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace sorv {
namespace {

using test::CountingBytes;
using test::EndingCallback;
using test::GatedReader;
using test::GoneSignal;

// The callback is created on the stream and released after it, so the test's reference to the
// callback outlasts its reference to the stream.
struct Stream
{
    GatedReader reader{CountingBytes(1000)};
    ReaderStream* stream = ReaderStream::Create(reader);
    EndingCallback* callback = EndingCallback::Create(*stream);
    ~Stream()
    {
        stream->release();
        callback->release();
    }
    StreamResult begin(uint8* buffer, uint32 size, RefCounted* state = nullptr)
    {
        return stream->beginRead(buffer, size, callback, state);
    }
};

TEST(ReaderStreamWorker, QueuedReadsReadConsecutiveBytes)
{
    Stream s;
    ASSERT_EQ(s.stream->startWorker(), StreamResult::Ok);
    uint8 first[10] = {};
    uint8 second[10] = {};
    ASSERT_EQ(s.begin(first, 10), StreamResult::Ok);
    ASSERT_EQ(s.begin(second, 10), StreamResult::Ok);
    // The worker fills the buffers, so they are compared only once both reads have ended.
    const auto ended = s.callback->waitFor(2);
    for (const auto& e : ended)
    {
        EXPECT_EQ(e.status, StreamResult::Ok);
        EXPECT_EQ(e.bytes, 10u);
    }
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[9], 9);
    EXPECT_EQ(second[0], 10);
    EXPECT_EQ(second[9], 19);
    // Neither request names an offset; both advance the one shared position, 10 + 10.
    uint64 at = 0;
    s.stream->getCurrentPosition(&at);
    EXPECT_EQ(at, 20u);
}

TEST(ReaderStreamWorker, ABlockedReadHoldsTheQueueUntilItReturns)
{
    Stream s;
    ASSERT_EQ(s.stream->startWorker(), StreamResult::Ok);
    uint8 a[4], b[4], c[4];
    // The hold has to be set before the read is queued, or the worker might already be past it.
    s.reader.holdNextRead();
    ASSERT_EQ(s.begin(a, 4), StreamResult::Ok);
    // Makes sure A is inside the reader and not merely queued when B arrives.
    s.reader.waitUntilReadHeld();
    ASSERT_EQ(s.begin(b, 4), StreamResult::Ok);
    // B waits behind A, which the worker is still reading.
    EXPECT_EQ(s.callback->endedCount(), 0u);
    s.reader.open();
    s.callback->waitFor(2);
    ASSERT_EQ(s.begin(c, 4), StreamResult::Ok);
    // The count runs from the start of the case, so 3 covers the two reads already waited for plus
    // C.
    const auto ended = s.callback->waitFor(3);
    EXPECT_EQ(ended.size(), 3u);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(c[0], 8);
}

TEST(ReaderStreamWorker, CloseReleasesReadsInFlightAndStopsTheWorker)
{
    Stream s;
    ASSERT_EQ(s.stream->startWorker(), StreamResult::Ok);
    GoneSignal::Flag aGone, bGone;
    uint8 a[4], b[4];
    s.reader.holdNextRead();
    GoneSignal* aState = GoneSignal::Create(aGone);
    ASSERT_EQ(s.begin(a, 4, aState), StreamResult::Ok);
    aState->release();
    s.reader.waitUntilReadHeld();
    GoneSignal* bState = GoneSignal::Create(bGone);
    ASSERT_EQ(s.begin(b, 4, bState), StreamResult::Ok);
    bState->release();

    // Close blocks until the held read returns. Called on this thread it would never reach the
    // open() below that lets that read go.
    std::thread closer([&] { EXPECT_EQ(s.stream->close(), StreamResult::Ok); });
    // The pending read goes at once; Close then waits for the worker.
    bGone.wait();
    EXPECT_FALSE(aGone.isGone());
    s.reader.open();
    closer.join();
    // The read that was running is released without completing.
    EXPECT_TRUE(aGone.isGone());
    EXPECT_EQ(s.callback->endedCount(), 0u);
    // Both requests have given up their callback references; only the fixture's remains.
    EXPECT_EQ(s.callback->refCount(), 1);
    EXPECT_EQ(s.stream->close(), StreamResult::Ok);
}

TEST(ReaderStreamWorker, AReadOnAClosedReaderCompletesWithAnError)
{
    Stream s;
    ASSERT_EQ(s.stream->startWorker(), StreamResult::Ok);
    uint8 buffer[4];
    // Closed only after the worker has started, since starting one on a closed reader returns
    // Abort.
    s.reader.setOpened(false);
    // Queuing still succeeds; the error arrives through the callback, where a direct read would
    // return Handle itself.
    ASSERT_EQ(s.begin(buffer, 4), StreamResult::Ok);
    const auto ended = s.callback->waitFor(1);
    EXPECT_EQ(ended[0].status, StreamResult::Handle);
    EXPECT_EQ(ended[0].bytes, 0u);
}

} // namespace
} // namespace sorv
