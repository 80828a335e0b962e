#pragma once
// Watches for a program that creates and releases assets in every frame:
// it fires when each of the last 30 frames saw at least one creation and at
// least one release.

#include "engine/core/Types.hpp"

#include <array>
#include <atomic>

namespace sorv {

class AssetChurnGuard
{
public:
    static constexpr int32 Frames = 30;

    // From any thread: a release may come from the thread that drops the
    // last handle.
    void reportCreation() { m_currentCreations.fetch_add(1, std::memory_order_relaxed); }
    void reportRelease() { m_currentReleases.fetch_add(1, std::memory_order_relaxed); }

    // True when each of the last 30 frames, the current one included, saw
    // a creation and a release.
    bool isChurning() const;
    // Closes the current frame: the counts move one frame on and the new
    // current frame starts at 0. Application thread, once per frame.
    void moveOn();

private:
    std::atomic<int32> m_currentCreations{0};
    std::atomic<int32> m_currentReleases{0};
    // Entry i is the frame i frames ago; entry 0 is unused (the current
    // frame is in the atomics).
    std::array<int32, Frames> m_creations{};
    std::array<int32, Frames> m_releases{};
};

} // namespace sorv
