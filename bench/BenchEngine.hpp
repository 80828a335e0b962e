#pragma once
// The program's engine, started for a benchmark: its log page goes to the
// temporary folder and standard error is silenced.

#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/startup/DefaultComponents.hpp"
#include "engine/window/ISorvantWindow.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace sorv::bench {

// The started engine, or null with the reason in `error`.
inline std::unique_ptr<SorvantEngine> StartEngine(const char*& error)
{
    std::filesystem::current_path(FileSystem::TempFolder().narrow());
    std::freopen("/dev/null", "w", stderr);
    auto engine = std::make_unique<SorvantEngine>(DefaultComponents());
    if (!SorvantEngine::GetLogger()->init() || !SorvantEngine::GetSystem()->init())
    {
        error = "the engine did not start (no display?)";
        return nullptr;
    }
    return engine;
}

// The started engine with its window and buffers at the given size, or null
// with the reason in `error`.
inline std::unique_ptr<SorvantEngine> StartEngineAt(const Size& size, const char*& error)
{
    auto engine = StartEngine(error);
    if (!engine)
    {
        return nullptr;
    }
    SorvantEngine::GetWindow()->resize(size, false);
    if (!SorvantEngine::GetGraphics()->resizeBuffers(size))
    {
        error = "the graphics buffers did not take the benchmark's size";
        return nullptr;
    }
    return engine;
}

} // namespace sorv::bench
