#pragma once
// The newest frame of a stream, handed from the thread that receives
// frames to the thread that takes them. The receiver fills the back
// buffer and publishes it; the taker swaps the published one out. Only
// the swaps hold the mutex, so neither side copies under it, and a frame
// not taken in time is replaced by the next.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace sorv::platform::devices {

class NewestFrame
{
public:
    // Sizes the three buffers and drops what was published. Neither thread
    // may use the frame meanwhile.
    void configure(std::size_t bytes);

    // Receiving thread: where the next frame is written, then publish().
    std::uint8_t* back() { return m_back.data(); }
    void publish();

    // Taking thread.
    bool ready() const { return m_ready.load(std::memory_order_acquire); }
    // The published frame becomes front(); false when none was published
    // since the last take.
    bool take();
    const std::uint8_t* front() const { return m_front.data(); }
    std::size_t size() const { return m_front.size(); }

private:
    std::mutex m_mutex;
    std::vector<std::uint8_t> m_back;
    std::vector<std::uint8_t> m_published;
    std::vector<std::uint8_t> m_front;
    std::atomic<bool> m_ready{false};
};

} // namespace sorv::platform::devices
