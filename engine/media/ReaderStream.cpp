/*
 * Serves synchronous reads directly and asynchronous ones through a worker that takes requests
 * from a pending queue. beginRead fixes each request's position and queues it; the worker fills
 * the buffer, lists the request as completed and invokes its callback, after which endRead
 * collects the byte count and drops the entry. One reference to the result travels with the
 * request and is released by endRead, by close, or by the worker when close overtakes it. Requests
 * wait in the queue until startWorker has started the thread.
 */
#include "engine/media/ReaderStream.hpp"

#include <algorithm>
#include <system_error>

namespace sorv {

// A negative size from the reader counts as 0, which makes the stream empty.
ReaderStream::ReaderStream(IReader& reader)
    : m_reader(reader), m_size(static_cast<uint64>(std::max<int64>(reader.size(), 0)))
{
}

ReaderStream::~ReaderStream()
{
    close();
}

StreamResult ReaderStream::startWorker()
{
    if (!m_reader.isOpened())
    {
        return StreamResult::Abort;
    }
    // A worker already started is kept, so repeated calls never make a second thread.
    if (m_worker.joinable())
    {
        return StreamResult::Ok;
    }
    try
    {
        m_worker = std::thread(&ReaderStream::workerThread, this);
    }
    catch (const std::system_error&)
    {
        return StreamResult::Fail;
    }
    return StreamResult::Ok;
}

// Under the reader lock.
uint32 ReaderStream::readAt(uint64 position, void* buffer, uint32 size)
{
    if (!m_reader.setPos(static_cast<int64>(std::min(position, m_size))))
    {
        return 0;
    }
    // A failed move or a negative count comes back as 0 bytes.
    return static_cast<uint32>(std::max<int64>(m_reader.read(buffer, size), 0));
}

StreamResult ReaderStream::getCapabilities(uint32* flags) const
{
    if (!flags)
    {
        return StreamResult::Pointer;
    }
    if (!m_reader.isOpened())
    {
        return StreamResult::Handle;
    }
    *flags = IsReadable | IsSeekable;
    return StreamResult::Ok;
}

StreamResult ReaderStream::getLength(uint64* length) const
{
    if (!length)
    {
        return StreamResult::Pointer;
    }
    *length = m_size;
    return StreamResult::Ok;
}

StreamResult ReaderStream::getCurrentPosition(uint64* position) const
{
    if (!position)
    {
        return StreamResult::Pointer;
    }
    std::lock_guard lock(m_positionMutex);
    *position = m_position;
    return StreamResult::Ok;
}

StreamResult ReaderStream::setCurrentPosition(uint64 position)
{
    // Capped before the cast, as a position above INT64_MAX would turn negative and be clamped to
    // 0 instead of the end.
    return seek(SeekOrigin::Begin, static_cast<int64>(std::min<uint64>(position, INT64_MAX)), 0, nullptr);
}

StreamResult ReaderStream::isEndOfStream(bool* end) const
{
    if (!end)
    {
        return StreamResult::Pointer;
    }
    std::lock_guard lock(m_positionMutex);
    *end = m_position >= m_size;
    return StreamResult::Ok;
}

StreamResult ReaderStream::read(void* buffer, uint32 size, uint32* bytesRead)
{
    if (!buffer || !bytesRead)
    {
        return StreamResult::Pointer;
    }
    if (!m_reader.isOpened())
    {
        return StreamResult::Handle;
    }
    std::lock_guard readerLock(m_readerMutex);
    // Held through the read, so no other call can move the position between its use and the
    // advance by the bytes actually got.
    std::lock_guard positionLock(m_positionMutex);
    *bytesRead = readAt(m_position, buffer, size);
    m_position += *bytesRead;
    return StreamResult::Ok;
}

StreamResult ReaderStream::beginRead(void* buffer, uint32 size, AsyncCallback* callback, RefCounted* state)
{
    if (!buffer || !callback)
    {
        return StreamResult::Pointer;
    }
    ReadRequest request{AsyncResult::Create(*callback, state), buffer, size, 0, 0};
    {
        std::lock_guard lock(m_positionMutex);
        request.position = m_position;
        // With 1000 bytes in all and the position at 900, a request for 200 keeps 900 as its own
        // position and moves the stream's to 1000.
        m_position = std::min(m_position + size, std::max(m_size, m_position));
    }
    {
        std::lock_guard lock(m_queueMutex);
        // Callers on several threads may queue out of order, but each request carries its own
        // position and so still reads the right bytes.
        m_pending.push_back(request);
    }
    m_wake.notify_one();
    return StreamResult::Ok;
}

StreamResult ReaderStream::endRead(AsyncResult* result, uint32* bytesRead)
{
    if (!result || !bytesRead)
    {
        return StreamResult::Pointer;
    }
    std::lock_guard lock(m_queueMutex);
    // Only completed requests are searched, so a result whose read is pending or running gives
    // Fail.
    const auto found =
        std::find_if(m_completed.begin(), m_completed.end(), [&](const ReadRequest& r) { return r.result == result; });
    if (found == m_completed.end())
    {
        return StreamResult::Fail;
    }
    *bytesRead = found->bytesRead;
    // Read before the release below, which may drop the last reference.
    const StreamResult status = result->status();
    m_completed.erase(found);
    result->release();
    return status;
}

StreamResult ReaderStream::seek(SeekOrigin origin, int64 offset, uint32, uint64* newPosition)
{
    std::lock_guard lock(m_positionMutex);
    int64 base = 0;
    switch (origin)
    {
    case SeekOrigin::Begin:
        base = 0;
        break;
    case SeekOrigin::Current:
        base = static_cast<int64>(std::min<uint64>(m_position, INT64_MAX));
        break;
    default:
        return StreamResult::InvalidArgument;
    }
    const int64 size = static_cast<int64>(std::min<uint64>(m_size, INT64_MAX));
    int64 target = 0;
    // A sum too large for int64 goes to the end. Otherwise the clamp decides: at 900 of 1000, an
    // offset of 200 gives 1000 and one of −950 gives 0.
    if (__builtin_add_overflow(base, offset, &target))
    {
        target = offset < 0 ? 0 : size;
    }
    m_position = static_cast<uint64>(std::clamp<int64>(target, 0, size));
    if (newPosition)
    {
        *newPosition = m_position;
    }
    return StreamResult::Ok;
}

StreamResult ReaderStream::close()
{
    {
        std::lock_guard lock(m_queueMutex);
        for (ReadRequest& r : m_pending)
        {
            r.result->release();
        }
        for (ReadRequest& r : m_completed)
        {
            r.result->release();
        }
        m_pending.clear();
        m_completed.clear();
        // Set under the queue lock, so the worker cannot miss it between testing its condition and
        // going to sleep. A request it is reading just now is in neither list; the worker releases
        // that one itself.
        m_closing = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
    {
        // Waits for a running read or callback to end. The queue lock must be free by now, because
        // the worker needs it to see the flag.
        m_worker.join();
    }
    if (m_reader.isOpened())
    {
        std::lock_guard lock(m_positionMutex);
        m_position = 0;
    }
    return StreamResult::Ok;
}

void ReaderStream::workerThread()
{
    for (;;)
    {
        ReadRequest request;
        {
            std::unique_lock lock(m_queueMutex);
            // Only Close ends the thread; a wake with nothing to do waits
            // again.
            m_wake.wait(lock, [this] { return m_closing || !m_pending.empty(); });
            if (m_closing)
            {
                return;
            }
            request = m_pending.front();
            m_pending.pop_front();
        }
        if (!m_reader.isOpened())
        {
            // The request still completes with 0 bytes, so its callback runs and endRead returns
            // this status.
            request.result->setStatus(StreamResult::Handle);
        }
        else
        {
            std::lock_guard lock(m_readerMutex);
            request.bytesRead = readAt(request.position, request.buffer, request.size);
        }
        {
            std::lock_guard lock(m_queueMutex);
            if (m_closing)
            {
                // Close came while the read ran: the request is released,
                // not completed.
                request.result->release();
                return;
            }
            // Listed before the callback runs, so that the callback can call endRead at once.
            m_completed.push_back(request);
            // Close may release the listed reference while the callback runs.
            request.result->addRef();
        }
        // Invoked with no lock held, since endRead and beginRead take the queue lock.
        request.result->invokeCallback();
        request.result->release();
    }
}

} // namespace sorv
