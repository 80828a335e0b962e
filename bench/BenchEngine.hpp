#pragma once
// The program's engine, started for a benchmark: its log page goes to the
// temporary folder and standard error is silenced.

#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/startup/DefaultComponents.hpp"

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

} // namespace sorv::bench
