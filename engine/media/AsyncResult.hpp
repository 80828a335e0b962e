#pragma once
// Reference-counted objects of the byte stream's asynchronous reads: the
// caller's callback, its state and the result that carries both to the
// completion.

#include "engine/media/StreamResult.hpp"

#include <atomic>

namespace sorv {

class RefCounted
{
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    int32 addRef() { return m_count.fetch_add(1, std::memory_order_relaxed) + 1; }
    // The release that brings the count to 0 deletes the object.
    int32 release()
    {
        const int32 left = m_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
        {
            delete this;
        }
        return left;
    }
    int32 refCount() const { return m_count.load(std::memory_order_acquire); }

protected:
    virtual ~RefCounted() = default;

private:
    std::atomic<int32> m_count{1};
};

class AsyncResult;

class AsyncCallback : public RefCounted
{
public:
    virtual StreamResult invoke(AsyncResult& result) = 0;
};

// Holds a reference to the callback and the state until it goes.
class AsyncResult final : public RefCounted
{
public:
    // With one reference, the caller's.
    static AsyncResult* Create(AsyncCallback& callback, RefCounted* state) { return new AsyncResult(callback, state); }

    StreamResult status() const { return m_status.load(std::memory_order_acquire); }
    void setStatus(StreamResult status) { m_status.store(status, std::memory_order_release); }
    RefCounted* state() const { return m_state; }
    // Runs the callback on the calling thread.
    StreamResult invokeCallback() { return m_callback.invoke(*this); }

private:
    AsyncResult(AsyncCallback& callback, RefCounted* state) : m_callback(callback), m_state(state)
    {
        m_callback.addRef();
        if (m_state)
        {
            m_state->addRef();
        }
    }
    ~AsyncResult() override
    {
        if (m_state)
        {
            m_state->release();
        }
        m_callback.release();
    }

    AsyncCallback& m_callback;
    RefCounted* m_state;
    std::atomic<StreamResult> m_status{StreamResult::Ok};
};

} // namespace sorv
