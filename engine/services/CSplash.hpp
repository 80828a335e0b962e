#pragma once
// The splash component: shows the embedded image "/101" on a thread of its
// own while the engine starts, until the first frame.

#include "engine/core/ISorvantSplash.hpp"
#include "engine/services/SplashFade.hpp"

#include <atomic>
#include <thread>

namespace sorv {

class CSplash : public ISorvantSplash
{
public:
    CSplash() = default;
    // With the wait that ends each turn of the fade.
    explicit CSplash(SplashTurnWait wait) : m_wait(std::move(wait)) {}
    ~CSplash() override;

    void start() override;
    void stop(int32 unused) override;

private:
    SplashTurnWait m_wait = WaitOneSplashTurn;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

} // namespace sorv
