// Textured rectangles per second, compared with SDL2's own renderer in the
// same run: 100,000 rectangles a frame, square, 4 or 16 pixels a side (the
// argument), all from the same 16 x 16 texture at the same scattered
// positions, on a 1024 x 768 target. Needs a display; run under xvfb-run
// for the software renderer's figures:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/rel/bench/bench_renderer2d
// - Renderer2DTexturedRects: the engine's 2D renderer, every rectangle
//   recorded with drawTexturedRect, then flushed (upload and replay);
// - SDLRendererTexturedRects: SDL2's renderer on its OpenGL back end as the
//   reference, every rectangle an SDL_RenderCopyF, then SDL_RenderFlush;
// - Renderer2DRecordTexturedRects: the engine's own share alone, the
//   recording of 16-pixel rectangles, dropped with reset().
// Both renderers blend with alpha, sample the nearest texel and draw into a
// single-sampled target (scene_samples shows the engine's), and both end
// every frame with glFinish on their own context, so each is timed until
// the GPU has drawn everything. draw_calls is the profiler's 2D draw calls
// of one frame: rectangles that share a state merge into one draw per
// batch, and a batch holds 65,536 vertices, so 100,000 rectangles take 7.
//
// Figures on llvmpipe under Xvfb, Release build, 8 shared cores under a
// load of 12 to 16, medians of 5 randomly interleaved repetitions
// (--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true),
// two runs:
//   4 px:  engine 1.16M and 1.29M rects/s, SDL 1.22M and 1.20M (0.95x, 1.08x)
//   16 px: engine 0.45M and 0.49M rects/s, SDL 0.46M and 0.58M (0.97x, 0.84x)
//   recording alone: 2.3 to 2.4 ms a frame (42M rects/s)
// The target of 1.5x SDL's rate is not met here, and nothing in the
// engine's state makes its triangles dearer: a perf profile of either side
// shows the same hot spots in the same shares (the rasterizer's generic
// jitted fragment path), the 2D state leaves depth and stencil tests and
// depth writes off, samples the nearest texel and blends the colour the
// same way, the scene target has one sample, and the full-screen copy to
// the back buffer is not part of the timed frame. Detaching the scene's
// depth-stencil, making the targets BGRA, and a mip-less minifying filter
// each changed nothing beyond the noise. The rasterizer's faster path for
// textured rectangles (its "linear" path; LP_PERF=no_rast_linear turns it
// off, and neither side's rate moves with it) takes neither renderer: it
// wants a target without depth-stencil and a fragment colour that does not
// multiply the texel by an interpolated vertex colour, and both renderers'
// sprite shaders do (texel * vertex colour). Frames on a loaded machine
// vary by 2x from run to run; compare the two sides within one run.
//
// - Renderer2DBesideSDLSubmission: the two renderers' own cost, by turns
//   in each iteration on one thread: the CPU time of the submitting thread
//   (CLOCK_THREAD_CPUTIME_ID) for recording and flushing one frame of
//   16-pixel rectangles, with no glFinish. Run it on Mesa's no-op driver,
//   where nothing is rasterized, so that the driver's drawing counts for
//   neither side:
//     GALLIUM_NOOP=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/rel/bench/bench_renderer2d --benchmark_filter=Submission
//   rate_ratio is the engine's rate over SDL's. Release build, 8 shared
//   cores under a load of 10 to 11, 5 repetitions of 2 s, 331 frames each:
//   before the batch wrote into the mapped buffers, 1.82x (engine 4.15 ms,
//   SDL 7.53 ms, median of 3, load 5); once it did, 2.00x (1.91x to 2.69x;
//   engine 2.34 ms, SDL 4.69 ms). Since textured rectangles store their
//   corners straight into the mapped batch (they were built on the stack
//   and copied with wide loads, each stalled behind the narrow stores that
//   had just written it) and the command list's same-texture and merging
//   paths are inline: 2.71x (2.55x to 3.21x; engine 2.40 ms, SDL 6.59 ms,
//   median of 5, load 15 while other builds ran) and 2.48x (2.41x to
//   3.14x; engine 1.73 ms, SDL 4.36 ms, median of 5, load 11). What was
//   left of the engine's side was mostly its stores of 104 bytes a
//   rectangle (4 vertices of 20 bytes, 6 indices of 4) into memory that is
//   not in the cache, which a loaded machine's memory traffic slows most
//   (stores that bypass the cache made it slower: 2.09x), and the
//   texture's format read per draw. Since the renderer keeps the
//   pixel mode of the texture drawn last until another texture is drawn or
//   a texture's storage is released or made again: 2.90x (2.55x to 3.00x;
//   engine 1.61 ms, SDL 4.66 ms, load 5), and 4.20x and 3.81x (3.64x to
//   4.91x; engine 1.29 and 1.18 ms, SDL 5.43 and 4.49 ms, load 0.6 to 0.8,
//   two runs of 5 repetitions of 2 s).
//
// This is the one place outside platform/ that includes SDL directly: its
// renderer is the reference the engine is measured against.
#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/ISorvantRenderer2D.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/image/Image.hpp"
#include "engine/startup/DefaultComponents.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "platform/gpu/Device.hpp"

#include <SDL.h>
#include "bench/BenchEngine.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace
{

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
        m_engine = sorv::bench::StartEngine(m_error);
        if (!m_engine)
        {
            return;
        }
        E::GetWindow()->resize({Width, Height}, false);
        if (!E::GetGraphics()->resizeBuffers({Width, Height}))
        {
            m_error = "no 1024 x 768 buffers";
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

// SDL's window, renderer and texture, released in reverse.
struct SDLRendererScene
{
    SDLRendererScene()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            return;
        }
        videoStarted = true;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        // Naming a driver turns SDL's batching off unless asked for;
        // the reference gets its fastest path.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        window = SDL_CreateWindow("SDL_Renderer reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Width,
                                  Height, SDL_WINDOW_OPENGL);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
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
        if (renderer != nullptr)
        {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr)
        {
            SDL_DestroyWindow(window);
        }
        if (videoStarted)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    SDLRendererScene(const SDLRendererScene&) = delete;
    SDLRendererScene& operator=(const SDLRendererScene&) = delete;

    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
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

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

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
    double engineSeconds = 0;
    double sdlSeconds = 0;
    for (auto _ : state)
    {
        device.makeCurrent();
        double start = ThreadSeconds();
        engineFrame();
        const double engineNow = ThreadSeconds() - start;
        start = ThreadSeconds();
        sdlFrame();
        const double sdlNow = ThreadSeconds() - start;
        engineSeconds += engineNow;
        sdlSeconds += sdlNow;
        state.SetIterationTime(engineNow + sdlNow);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1000;
    state.counters["sdl_ms"] = sdlSeconds / n * 1000;
    state.counters["rate_ratio"] = sdlSeconds / engineSeconds;
}
BENCHMARK(Renderer2DBesideSDLSubmission)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
