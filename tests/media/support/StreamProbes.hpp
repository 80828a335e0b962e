/*
 * Lets a test decide when a stream's read finishes and then see what came of it. After
 * holdNextRead() a read through GatedReader stops at the gate until open(), and
 * waitUntilReadHeld() tells the test that the read has really got there. EndingCallback ends a
 * read from inside its invocation and stores the answer, which waitFor() hands over. The waits
 * have no timeout, so an event that does not come blocks the test.
 */
#pragma once
// Test doubles of the byte stream's partners: a reader whose reads can be
// held at a gate, a callback that ends each read it is given, and a state
// object that tells when it is gone.

#include "engine/media/ReaderStream.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace sorv::test {

// Bytes 0, 1, 2 ... (mod 256).
inline std::vector<uint8> CountingBytes(std::size_t size)
{
    std::vector<uint8> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
    {
        // The value tells the offset modulo 256, so a misplaced read shows: offset 300 holds 44.
        bytes[i] = static_cast<uint8>(i);
    }
    return bytes;
}

class GatedReader final : public IReader
{
public:
    explicit GatedReader(std::vector<uint8> bytes) : m_bytes(std::move(bytes)) {}

    // The next read waits until open() (readEntered tells that it waits).
    void holdNextRead()
    {
        std::lock_guard lock(m_mutex);
        // Call this before the read starts: a read that has already passed the gate is not held.
        m_hold = true;
        // Clears the mark of an earlier held read, or waitUntilReadHeld() would return before the
        // new one arrives.
        m_entered = false;
    }
    void waitUntilReadHeld()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_hold = false;
        m_changed.notify_all();
    }
    void setOpened(bool opened) { m_opened = opened; }

    bool isOpened() const override { return m_opened; }
    int64 size() const override { return static_cast<int64>(m_bytes.size()); }
    int64 getPos() const override { return m_pos; }
    bool setPos(int64 pos) override
    {
        if (pos < 0 || pos > size())
        {
            return false;
        }
        m_pos = pos;
        return true;
    }
    int64 skip(int64 offset) override
    {
        m_pos = std::clamp<int64>(m_pos + offset, 0, size());
        return m_pos;
    }
    int64 read(void* dst, int64 pos, int64 count) override
    {
        {
            std::unique_lock lock(m_mutex);
            if (m_hold)
            {
                m_entered = true;
                m_changed.notify_all();
                // The wait gives up the mutex, so open() can take it; the bytes are copied after
                // the lock is released.
                m_changed.wait(lock, [this] { return !m_hold; });
            }
        }
        return lookahead(dst, pos, count);
    }
    int64 read(void* dst, int64 count) override
    {
        // Goes through the positioned read above, so the gate holds this one too; the position
        // moves only after it returns.
        const int64 n = read(dst, m_pos, count);
        m_pos += n;
        return n;
    }
    bool supportsLookahead() const override { return true; }
    int64 lookahead(void* dst, int64 pos, int64 count) const override
    {
        // Cuts the count to what is left: at 8 of 10 bytes, 5 asked gives 2. A negative count
        // becomes 0, which keeps clamp's upper bound from falling below its lower.
        const int64 n = std::clamp<int64>(size() - pos, 0, std::max<int64>(count, 0));
        std::memcpy(dst, m_bytes.data() + pos, static_cast<std::size_t>(n));
        return n;
    }
    int64 lookahead(void* dst, int64 count) const override { return lookahead(dst, m_pos, count); }

private:
    std::vector<uint8> m_bytes;
    std::atomic<bool> m_opened{true};
    int64 m_pos = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_hold = false;
    bool m_entered = false;
};

// Ends every read it is called for and keeps what endRead answered.
class EndingCallback final : public AsyncCallback
{
public:
    struct Ended
    {
        StreamResult status;
        uint32 bytes;
    };

    static EndingCallback* Create(ReaderStream& stream) { return new EndingCallback(stream); }

    StreamResult invoke(AsyncResult& result) override
    {
        uint32 bytes = 0;
        const StreamResult status = m_stream.endRead(&result, &bytes);
        std::lock_guard lock(m_mutex);
        m_ended.push_back({status, bytes});
        m_changed.notify_all();
        // Ok whatever endRead answered; its own answer is in m_ended.
        return StreamResult::Ok;
    }

    // Waits until count reads have ended.
    std::vector<Ended> waitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        // At least count: more reads may have ended by then, and the returned copy holds them too.
        m_changed.wait(lock, [&] { return m_ended.size() >= count; });
        return m_ended;
    }
    std::size_t endedCount()
    {
        std::lock_guard lock(m_mutex);
        return m_ended.size();
    }

private:
    explicit EndingCallback(ReaderStream& stream) : m_stream(stream) {}

    ReaderStream& m_stream;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Ended> m_ended;
};

// Sets its flag when the last reference goes.
class GoneSignal final : public RefCounted
{
public:
    // Lives apart from the GoneSignal and must outlive it, since it is read after that object is
    // destroyed.
    struct Flag
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool gone = false;

        void wait()
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return gone; });
        }
        bool isGone()
        {
            std::lock_guard lock(mutex);
            return gone;
        }
    };

    static GoneSignal* Create(Flag& flag) { return new GoneSignal(flag); }

private:
    explicit GoneSignal(Flag& flag) : m_flag(flag) {}
    ~GoneSignal() override
    {
        std::lock_guard lock(m_flag.mutex);
        m_flag.gone = true;
        // Notified under the mutex, so a waiter cannot return, and perhaps destroy the flag,
        // before notify_all is done.
        m_flag.changed.notify_all();
    }
    Flag& m_flag;
};

} // namespace sorv::test
