/*
 * Converts the splash pixels and drives the fade of any splash surface, one opacity step, one
 * message and one wait per turn.
 */
#include "engine/services/SplashFade.hpp"

#include <chrono>
#include <thread>

namespace sorv {

Array<uint8> PremultipliedBGRA(const uint8* rgba, std::size_t pixelCount)
{
    Array<uint8> bgra(pixelCount * 4);
    for (std::size_t i = 0; i < pixelCount; ++i)
    {
        const uint8* in = rgba + i * 4;
        uint8* out = bgra.data() + i * 4;
        const uint32 alpha = in[3];
        // Red 200 at alpha 128 becomes 25600 / 255 = 100. The channels swap places, as the input
        // starts with red and the output with blue.
        out[0] = static_cast<uint8>(in[2] * alpha / 255);
        out[1] = static_cast<uint8>(in[1] * alpha / 255);
        out[2] = static_cast<uint8>(in[0] * alpha / 255);
        out[3] = static_cast<uint8>(alpha);
    }
    return bgra;
}

void WaitOneSplashTurn(const std::atomic<bool>&)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void RunSplashFade(ISplashSurface& surface, const std::atomic<bool>& stop, const SplashTurnWait& wait)
{
    int32 alpha = 15;
    surface.setAlpha(alpha);
    surface.show();
    while (!stop)
    {
        // 15 + 12 * 20 is exactly 255, so the step cannot overshoot.
        if (alpha < 255)
        {
            alpha += 20;
            surface.setAlpha(alpha);
        }
        if (!surface.processMessage())
        {
            break;
        }
        wait(stop);
    }
    surface.destroy();
}

} // namespace sorv
