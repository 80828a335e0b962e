#pragma once
// Lets callbacks of an outside library into a component until the
// component begins to go. The handlers it registers hold the gate (shared,
// so it outlives the component) and pass it before touching anything;
// close() shuts it and waits for the handlers already inside, so none
// touches the component after that, whatever the library still calls.

#include "engine/core/Types.hpp"

#include <atomic>
#include <thread>

namespace sorv {

class HandlerGate
{
public:
    // A handler's way in; false when the gate is closed.
    class Pass
    {
    public:
        explicit Pass(HandlerGate& gate) : m_gate(gate), m_entered(gate.enter()) {}
        ~Pass()
        {
            if (m_entered)
            {
                m_gate.leave();
            }
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        explicit operator bool() const { return m_entered; }

    private:
        HandlerGate& m_gate;
        bool m_entered;
    };

    // Returns once no handler is inside; later ones turn back at once.
    void close()
    {
        m_closed.store(true);
        while (m_inside.load() != 0)
        {
            std::this_thread::yield();
        }
    }

private:
    // Sequentially consistent on both sides: a handler either sees the gate
    // closed or is seen inside by close().
    bool enter()
    {
        m_inside.fetch_add(1);
        if (m_closed.load())
        {
            leave();
            return false;
        }
        return true;
    }
    void leave() { m_inside.fetch_sub(1); }

    std::atomic<int32> m_inside{0};
    std::atomic<bool> m_closed{false};
};

} // namespace sorv
