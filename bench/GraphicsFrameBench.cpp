// Frames per second of clearing and presenting at 1024 x 768 (needs a
// display; run under xvfb-run for the software renderer's figure):
// - ClearAndPresent: the graphics layer alone, one clear of the back
//   buffer and a present without vertical sync;
// - GraphicsComponentFrame: the graphics component's frame work (flush,
//   present, the per-frame clear of every target) on the engine window.
#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/startup/DefaultComponents.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/gpu/testing/TestWindow.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

namespace gpu = sorv::platform::gpu;

constexpr int Width = 1024;
constexpr int Height = 768;

// From the device on, a null at one step makes the following ones null too, so the single check of
// the view covers device, factory, swap chain and view.
void ClearAndPresent(benchmark::State& state)
{
    gpu::testing::TestWindow window(Width, Height);
    if (!window.ok())
    {
        state.SkipWithError("no display");
        return;
    }
    auto backend = gpu::MakeOpenGLBackend(window.native());
    const gpu::FeatureLevel levels[] = {gpu::FeatureLevel::Level_11_0};
    std::shared_ptr<gpu::Device> device = backend->createDevice(nullptr, gpu::DriverType::Warp, 0, levels).object;
    // The factory is taken as the parent of the device's own adapter, not created separately.
    auto factory = device ? device->adapter().object->parent().object : nullptr;
    gpu::SwapChainDesc desc;
    desc.bufferDesc.width = Width;
    desc.bufferDesc.height = Height;
    desc.outputWindow = window.native();
    auto swapChain = factory ? factory->createSwapChain(device, desc).object : nullptr;
    auto view = swapChain ? device->createRenderTargetView(swapChain->getBuffer(0).object, nullptr).object : nullptr;
    if (!view)
    {
        state.SkipWithError("no swap chain");
        return;
    }
    // The first frames compile the renderer's code paths.
    for (int i = 0; i < 10; ++i)
    {
        device->immediateContext().clearRenderTargetView(*view, {0, 0, 0, 1});
        // A present that fails ends the benchmark here, before any time is taken.
        if (gpu::Failed(swapChain->present(0, 0)))
        {
            state.SkipWithError("the swap chain does not present");
            return;
        }
    }
    float shade = 0.0f;
    for (auto _ : state)
    {
        // The colour changes with every frame, so no clear repeats the one before. The value
        // climbs in steps of 0.01 until it has passed 1 and then starts again at 0, a cycle of
        // about a hundred frames.
        shade = shade > 1.0f ? 0.0f : shade + 0.01f;
        device->immediateContext().clearRenderTargetView(*view, {shade, 0.5f, 1.0f - shade, 1.0f});
        benchmark::DoNotOptimize(swapChain->present(0, 0));
    }
    // A rate counter is divided by the elapsed time: 60 iterations in half a second are shown as
    // 120 fps.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall-clock time is used because a present can wait for work done outside this thread, which its
// CPU time would not show.
BENCHMARK(ClearAndPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

// Needs the whole engine, started in a fixed order: logger, system, window size, buffer size. It
// then times the same kind of frame as ClearAndPresent at the same size, so the difference between
// the two is the component's own cost.
void GraphicsComponentFrame(benchmark::State& state)
{
    // The log page is written into the temporary folder.
    std::filesystem::current_path(sorv::FileSystem::TempFolder().narrow());
    // This redirects stderr for the whole process, so it stays silent after this benchmark too.
    std::freopen("/dev/null", "w", stderr);
    using E = sorv::SorvantEngine;
    auto engine = std::make_unique<E>(sorv::DefaultComponents());
    // The logger comes first; if it fails, the system is not started at all.
    if (!E::GetLogger()->init() || !E::GetSystem()->init())
    {
        state.SkipWithError("the engine did not start (no display?)");
        return;
    }
    E::GetWindow()->resize({Width, Height}, false);
    sorv::ISorvantGraphics& graphics = *E::GetGraphics();
    if (!graphics.resizeBuffers({Width, Height}))
    {
        state.SkipWithError("no 1024 x 768 buffers");
        return;
    }
    // With vertical sync on, the rate would be held to the display's refresh and say nothing about
    // the engine.
    sorv::Graphics::SetVerticalSync(false);
    for (int i = 0; i < 10; ++i)
    {
        graphics.flush();
        if (!graphics.present())
        {
            state.SkipWithError("the graphics component does not present");
            return;
        }
        graphics.clear();
    }
    for (auto _ : state)
    {
        // The present runs only if the flush succeeded. The clear comes after both, so it prepares
        // the targets for the next frame.
        benchmark::DoNotOptimize(graphics.flush() && graphics.present());
        graphics.clear();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(GraphicsComponentFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
