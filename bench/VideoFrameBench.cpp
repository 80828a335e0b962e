// A playing video's frame pass beside SDL2's renderer doing the same: a
// new 1280 x 720 RGBA frame each turn copied to the screen. The engine
// refills the player's DynamicTexture and draws it into the region of the
// back buffer with its full-screen triangle (CD3D11::drawVideo, what the
// system frame does while a video plays); SDL updates a streaming texture
// (SDL_UpdateTexture) and copies it over its whole target (SDL_RenderCopy),
// then flushes. Both on one thread, by turns, timed in that thread's CPU
// time with no glFinish; run with GALLIUM_NOOP=1 so that the driver's
// drawing counts for neither side. Needs a display. SDL is included here,
// outside platform/, because its renderer is the reference.
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/media/PresentedVideo.hpp"
#include "platform/gpu/Device.hpp"

#include "bench/BenchEngine.hpp"
#include "bench/ByTurnsTally.hpp"
#include "bench/SDLRendererWindow.hpp"
#include "bench/ThreadClock.hpp"
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <array>
#include <ctime>
#include <string_view>

namespace {

using E = sorv::SorvantEngine;

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr int WarmUpFrames = 5;

// Two pictures that differ in every pixel, so each turn's frame is new.
const std::array<sorv::Image, 2>& Frames()
{
    static const std::array<sorv::Image, 2> frames = []
    {
        std::array<sorv::Image, 2> out;
        for (int k = 0; k < 2; ++k)
        {
            out[k] = sorv::Image(Width, Height);
            for (int y = 0; y < Height; ++y)
            {
                for (int x = 0; x < Width; ++x)
                {
                    out[k].data()[y * Width + x] = sorv::Color(static_cast<sorv::uint8>(x + 40 * k),
                                                               static_cast<sorv::uint8>(y - 40 * k), 90, 255);
                }
            }
        }
        return out;
    }();
    return frames;
}

using sorv::bench::ThreadSeconds;

// A streaming texture of the frame's size on SDL's renderer.
struct SDLVideoScene : sorv::bench::SDLRendererWindow
{
    SDLVideoScene() : SDLRendererWindow(Width, Height, "linear")
    {
        // ABGR8888 is R, G, B, A in memory on this little-endian machine:
        // the engine's own pixel order.
        texture =
            renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, Width, Height)
                     : nullptr;
    }
    ~SDLVideoScene()
    {
        if (texture != nullptr)
        {
            SDL_DestroyTexture(texture);
        }
    }
    SDLVideoScene(const SDLVideoScene&) = delete;
    SDLVideoScene& operator=(const SDLVideoScene&) = delete;

    void frame(const sorv::Image& image)
    {
        SDL_UpdateTexture(texture, nullptr, image.data(), Width * 4);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderFlush(renderer);
    }

    SDL_Texture* texture = nullptr;
};

void VideoFramePassBesideSDL(benchmark::State& state)
{
    const char* error = nullptr;
    const std::unique_ptr<E> engine = sorv::bench::StartEngineAt({Width, Height}, error);
    if (!engine)
    {
        state.SkipWithError(error);
        return;
    }
    SDLVideoScene sdl;
    SDL_RendererInfo info;
    if (sdl.texture == nullptr || SDL_GetRendererInfo(sdl.renderer, &info) != 0 ||
        std::string_view(info.name) != "opengl")
    {
        state.SkipWithError("no SDL OpenGL renderer with a streaming texture");
        return;
    }
    const std::array<sorv::Image, 2>& frames = Frames();
    sorv::ISorvantGraphics& graphics = *E::GetGraphics();
    sorv::platform::gpu::Device& device = *graphics.getDevice().getDevice();
    sorv::uint64 serial = 0;
    const auto engineFrame = [&](const sorv::Image& image)
    {
        device.makeCurrent();
        const double start = ThreadSeconds();
        graphics.drawVideo({&image, sorv::Rect(0, 0, Width, Height), ++serial});
        return ThreadSeconds() - start;
    };
    // SDL makes its own context current when it draws.
    const auto sdlFrame = [&](const sorv::Image& image)
    {
        const double start = ThreadSeconds();
        sdl.frame(image);
        return ThreadSeconds() - start;
    };
    for (int i = 0; i < WarmUpFrames; ++i)
    {
        engineFrame(frames[i % 2]);
        sdlFrame(frames[i % 2]);
    }
    sorv::bench::ByTurnsTally tally;
    sorv::uint64 turn = 0;
    for (auto _ : state)
    {
        const sorv::Image& image = frames[turn % 2];
        // Who goes first changes every turn, so neither finds the other's
        // leftovers in the caches more often.
        double engineNow = 0;
        double sdlNow = 0;
        if (turn % 4 < 2)
        {
            engineNow = engineFrame(image);
            sdlNow = sdlFrame(image);
        }
        else
        {
            sdlNow = sdlFrame(image);
            engineNow = engineFrame(image);
        }
        ++turn;
        tally.add(state, engineNow, sdlNow);
    }
    tally.report(state, "engine_ms", "sdl_ms");
    state.counters["time_ratio"] = tally.oursOverReference();
}
BENCHMARK(VideoFramePassBesideSDL)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace
