// Textured rectangles per second against SDL2's own renderer (on its OpenGL
// back end) in the same run: 100,000 rectangles a frame, 4 or 16 pixels a
// side, from one 16 x 16 texture at the same scattered positions on a
// 1024 x 768 target, both blending with alpha, sampling the nearest texel
// and drawing single-sampled. Needs a display.
// - Renderer2DTexturedRects, SDLRendererTexturedRects: each frame recorded,
//   flushed and ended with glFinish, so it is timed until drawn;
// - Renderer2DRecordTexturedRects: the engine's recording alone;
// - Renderer2DBesideSDLSubmission: both renderers' own cost by turns, the
//   submitting thread's CPU time with no glFinish, in blocks of 10 frames
//   (run it pinned, on Mesa's no-op driver: bench/README.md).
// SDL is included here, outside platform/, because its renderer is the
// reference the engine is measured against.
#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/image/Image.hpp"
#include "engine/startup/DefaultComponents.hpp"
#include "platform/gpu/Device.hpp"

#include "bench/BenchEngine.hpp"
#include "bench/ByTurnsTally.hpp"
#include "bench/SDLRendererWindow.hpp"
#include "bench/ThreadClock.hpp"
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;
constexpr int RectsPerFrame = 100000;
constexpr uint32_t TextureSide = 16;
constexpr int WarmUpFrames = 5;

struct Position
{
    float x = 0.0f;
    float y = 0.0f;
};

// The same scattered positions for both renderers, whole pixels with the
// whole rectangle inside the target.
std::vector<Position> RectPositions(int side)
{
    std::vector<Position> positions(RectsPerFrame);
    uint32_t seed = 12345;
    const auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (Position& position : positions)
    {
        position.x = static_cast<float>(next() % static_cast<uint32_t>(Width - side));
        position.y = static_cast<float>(next() % static_cast<uint32_t>(Height - side));
    }
    return positions;
}

// A checker of two half-transparent colours, rows from the top.
sorv::Image SpriteImage()
{
    sorv::Image image(TextureSide, TextureSide);
    for (uint32_t y = 0; y < TextureSide; ++y)
    {
        for (uint32_t x = 0; x < TextureSide; ++x)
        {
            image[y][x] = ((x / 4 + y / 4) % 2 == 0) ? sorv::Color{240, 160, 40, 200} : sorv::Color{40, 120, 240, 160};
        }
    }
    return image;
}

using FinishFunction = void (*)();

// glFinish of the current context, taken through SDL so that the bench
// needs no GL headers.
FinishFunction Finish()
{
    return reinterpret_cast<FinishFunction>(SDL_GL_GetProcAddress("glFinish"));
}

void CountRects(benchmark::State& state)
{
    state.counters["rects_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * RectsPerFrame, benchmark::Counter::kIsRate);
}

// The engine on its own window at 1024 x 768 with the sprite texture.
class EngineScene
{
public:
    EngineScene()
    {
        m_engine = sorv::bench::StartEngineAt({Width, Height}, m_error);
        if (!m_engine)
        {
            return;
        }
        m_texture = sorv::Texture(sorv::Array<sorv::Image>{SpriteImage()}, sorv::TextureOption::Unmipped);
        if (m_texture.isEmpty())
        {
            m_error = "no texture";
        }
    }

    // Empty when the scene is ready.
    const char* error() const { return m_error; }

    // Records one frame of rectangles; nothing reaches the device yet.
    void record(const std::vector<Position>& positions, float side)
    {
        sorv::ISorvantRenderer2D& renderer = *E::GetRenderer2D();
        renderer.setSamplerState(1, 0, sorv::SamplerState::EdgeClampPoint);
        for (const Position& at : positions)
        {
            renderer.drawTexturedRect(m_texture, {at.x, at.y, at.x + side, at.y + side}, {0, 0, 1, 1}, White);
        }
    }

private:
    using E = sorv::SorvantEngine;
    static constexpr sorv::Color White{255, 255, 255, 255};

    std::unique_ptr<E> m_engine;
    // Released before the engine goes.
    sorv::Texture m_texture;
    const char* m_error = nullptr;
};

void Renderer2DTexturedRects(benchmark::State& state)
{
    EngineScene scene;
    const FinishFunction finish = Finish();
    if (scene.error() != nullptr || finish == nullptr)
    {
        state.SkipWithError(scene.error() != nullptr ? scene.error() : "no glFinish");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    const std::vector<Position> positions = RectPositions(side);
    sorv::ISorvantRenderer2D& renderer = *sorv::SorvantEngine::GetRenderer2D();
    sorv::ISorvantProfiler& profiler = *sorv::SorvantEngine::GetProfiler();
    const auto frame = [&]
    {
        scene.record(positions, static_cast<float>(side));
        renderer.flush();
        finish();
    };
    // The first frames compile the shaders and grow the arrays.
    for (int i = 0; i < WarmUpFrames; ++i)
    {
        frame();
    }
    profiler.endFrameDrawCalls();
    frame();
    profiler.endFrameDrawCalls();
    state.counters["draw_calls"] = profiler.getDrawCalls().renderer2D;
    state.counters["scene_samples"] = sorv::SorvantEngine::GetGraphics()->getMultiSample().count;
    for (auto _ : state)
    {
        frame();
    }
    CountRects(state);
}
BENCHMARK(Renderer2DTexturedRects)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's own share of the work: recording alone, dropped with
// reset(), no device work.
void Renderer2DRecordTexturedRects(benchmark::State& state)
{
    EngineScene scene;
    if (scene.error() != nullptr)
    {
        state.SkipWithError(scene.error());
        return;
    }
    const std::vector<Position> positions = RectPositions(16);
    sorv::ISorvantRenderer2D& renderer = *sorv::SorvantEngine::GetRenderer2D();
    for (int i = 0; i < WarmUpFrames; ++i)
    {
        scene.record(positions, 16.0f);
        renderer.reset();
    }
    for (auto _ : state)
    {
        scene.record(positions, 16.0f);
        renderer.reset();
    }
    CountRects(state);
}
BENCHMARK(Renderer2DRecordTexturedRects)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sprite's texture on SDL's renderer.
struct SDLRendererScene : sorv::bench::SDLRendererWindow
{
    SDLRendererScene() : SDLRendererWindow(Width, Height, "nearest")
    {
        texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                               TextureSide, TextureSide)
                           : nullptr;
        if (texture != nullptr)
        {
            const sorv::Image image = SpriteImage();
            SDL_UpdateTexture(texture, nullptr, image.data(), TextureSide * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    ~SDLRendererScene()
    {
        if (texture != nullptr)
        {
            SDL_DestroyTexture(texture);
        }
    }
    SDLRendererScene(const SDLRendererScene&) = delete;
    SDLRendererScene& operator=(const SDLRendererScene&) = delete;

    SDL_Texture* texture = nullptr;
};

void SDLRendererTexturedRects(benchmark::State& state)
{
    SDLRendererScene scene;
    if (scene.texture == nullptr)
    {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(scene.renderer, &info) != 0 || std::string_view(info.name) != "opengl")
    {
        state.SkipWithError("SDL did not choose its OpenGL renderer");
        return;
    }
    const FinishFunction finish = Finish();
    if (finish == nullptr)
    {
        state.SkipWithError("no glFinish");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    const std::vector<Position> positions = RectPositions(side);
    const auto frame = [&]
    {
        for (const Position& at : positions)
        {
            const SDL_FRect rect{at.x, at.y, static_cast<float>(side), static_cast<float>(side)};
            SDL_RenderCopyF(scene.renderer, scene.texture, nullptr, &rect);
        }
        SDL_RenderFlush(scene.renderer);
        finish();
    };
    for (int i = 0; i < WarmUpFrames; ++i)
    {
        frame();
    }
    for (auto _ : state)
    {
        frame();
    }
    CountRects(state);
}
BENCHMARK(SDLRendererTexturedRects)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

using sorv::bench::ThreadSeconds;

void Renderer2DBesideSDLSubmission(benchmark::State& state)
{
    EngineScene engine;
    SDLRendererScene sdl;
    if (engine.error() != nullptr || sdl.texture == nullptr)
    {
        state.SkipWithError(engine.error() != nullptr ? engine.error() : SDL_GetError());
        return;
    }
    constexpr int Side = 16;
    const std::vector<Position> positions = RectPositions(Side);
    sorv::ISorvantRenderer2D& renderer = *sorv::SorvantEngine::GetRenderer2D();
    sorv::platform::gpu::Device& device = *sorv::SorvantEngine::GetGraphics()->getDevice().getDevice();
    const auto engineFrame = [&]
    {
        engine.record(positions, static_cast<float>(Side));
        renderer.flush();
    };
    // SDL makes its own context current when it draws.
    const auto sdlFrame = [&]
    {
        for (const Position& at : positions)
        {
            const SDL_FRect rect{at.x, at.y, static_cast<float>(Side), static_cast<float>(Side)};
            SDL_RenderCopyF(sdl.renderer, sdl.texture, nullptr, &rect);
        }
        SDL_RenderFlush(sdl.renderer);
    };
    for (int i = 0; i < WarmUpFrames; ++i)
    {
        device.makeCurrent();
        engineFrame();
        sdlFrame();
    }
    sorv::bench::ByTurnsTally tally;
    for (auto _ : state)
    {
        device.makeCurrent();
        double start = ThreadSeconds();
        engineFrame();
        const double engineNow = ThreadSeconds() - start;
        start = ThreadSeconds();
        sdlFrame();
        tally.add(state, engineNow, ThreadSeconds() - start);
    }
    tally.report(state, "engine_ms", "sdl_ms");
    state.counters["rate_ratio"] = tally.referenceOverOurs();
}
// 15 blocks of 10 frames; compare the medians of the blocks.
BENCHMARK(Renderer2DBesideSDLSubmission)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(15);

} // namespace
