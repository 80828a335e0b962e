#pragma once
// A read-only, seekable byte stream over an engine reader. Synchronous reads
// run on the caller's thread; asynchronous ones (beginRead, endRead) are
// queued to a worker thread of the stream's own, which performs them one by
// one at the positions they were asked at and completes each through its
// callback. The reader is not owned and must outlive the stream.
//
// Close and the last release must not run on the worker thread (inside a
// completion callback): they wait for that thread to end.

#include "engine/core/IReader.hpp"
#include "engine/media/AsyncResult.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace sorv {

enum class SeekOrigin : int32
{
    Begin = 0,
    Current = 1,
};

class ReaderStream final : public AsyncCallback
{
public:
    static constexpr uint32 IsReadable = 0x1;
    static constexpr uint32 IsSeekable = 0x4;

    // With one reference, the caller's.
    static ReaderStream* Create(IReader& reader) { return new ReaderStream(reader); }

    // Reader not open: Abort; Fail when the thread cannot be started.
    StreamResult startWorker();

    StreamResult getCapabilities(uint32* flags) const;
    StreamResult getLength(uint64* length) const;
    StreamResult setLength(uint64) { return StreamResult::NotImplemented; }
    StreamResult getCurrentPosition(uint64* position) const;
    // Clamped to the size.
    StreamResult setCurrentPosition(uint64 position);
    StreamResult isEndOfStream(bool* end) const;
    StreamResult read(void* buffer, uint32 size, uint32* bytesRead);
    // Reads at the current position, which moves past the bytes asked for at
    // once, so that consecutive requests read consecutive bytes.
    StreamResult beginRead(void* buffer, uint32 size, AsyncCallback* callback, RefCounted* state);
    // The bytes of a completed request, which is then forgotten; Fail when
    // the result is not a completed one; the request's status otherwise.
    StreamResult endRead(AsyncResult* result, uint32* bytesRead);
    StreamResult write(const void*, uint32, uint32*) { return StreamResult::NotImplemented; }
    StreamResult flush() { return StreamResult::NotImplemented; }
    // Positions below 0 become 0, beyond the size the size; an unknown
    // origin is InvalidArgument and leaves the position.
    StreamResult seek(SeekOrigin origin, int64 offset, uint32 flags, uint64* newPosition);
    // Releases every request, pending or completed, without completing it,
    // stops the worker and rewinds. A second call does nothing further.
    StreamResult close();

    // No work is ever queued with the stream itself as the callback.
    StreamResult invoke(AsyncResult&) override { return StreamResult::NotImplemented; }

private:
    struct ReadRequest
    {
        AsyncResult* result = nullptr;
        void* buffer = nullptr;
        uint32 size = 0;
        uint32 bytesRead = 0;
        uint64 position = 0;
    };

    explicit ReaderStream(IReader& reader);
    ~ReaderStream() override;

    void workerThread();
    uint32 readAt(uint64 position, void* buffer, uint32 size);

    IReader& m_reader;
    // Taken when the stream is made: readers do not change their size.
    const uint64 m_size;
    // Guards every use of the reader. Taken before m_positionMutex when both
    // are needed, so a worker held up in a read never blocks beginRead.
    std::mutex m_readerMutex;
    // Guards m_position, the position of the next read.
    mutable std::mutex m_positionMutex;
    uint64 m_position = 0;
    // Guards the lists and the closing flag.
    std::mutex m_queueMutex;
    std::condition_variable m_wake;
    std::deque<ReadRequest> m_pending;
    std::deque<ReadRequest> m_completed;
    bool m_closing = false;
    std::thread m_worker;
};

} // namespace sorv
