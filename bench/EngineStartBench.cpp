// Engine start to the first System::Update with the program's components
// (the subsystems not built yet are their scaffolding), and the whole life
// of a program whose Main runs one frame. Runs in the temporary folder,
// where the log page is written.
#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/core/System.hpp"
#include "engine/startup/DefaultComponents.hpp"
#include "engine/startup/EngineMain.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

void InTemporaryFolder()
{
    static const bool moved = []
    {
        std::filesystem::current_path(sorv::FileSystem::TempFolder().narrow());
        // The debugger copy of every line goes to standard error.
        std::freopen("/dev/null", "w", stderr);
        return true;
    }();
    (void)moved;
}

void EngineStartToFirstUpdate(benchmark::State& state)
{
    InTemporaryFolder();
    const sorv::ComponentFactories factories = sorv::DefaultComponents();
    for (auto _ : state)
    {
        auto engine = std::make_unique<sorv::SorvantEngine>(factories);
        const bool started = sorv::SorvantEngine::GetLogger()->init() && sorv::SorvantEngine::GetSystem()->init();
        const bool updated = sorv::System::Update();
        benchmark::DoNotOptimize(started && updated);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(EngineStartToFirstUpdate)->Unit(benchmark::kMillisecond);

void RunEngineWithOneFrame(benchmark::State& state)
{
    InTemporaryFolder();
    const sorv::ComponentFactories factories = sorv::DefaultComponents();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(sorv::RunEngine(factories, [] { sorv::System::Update(); }));
    }
}
BENCHMARK(RunEngineWithOneFrame)->Unit(benchmark::kMillisecond);

} // namespace
