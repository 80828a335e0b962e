/*
 * Forwards each call to the engine's profiler or config component, looked up anew every time; with
 * no such component, FrameRate gives 0 and EnableWarning does nothing.
 */
#include "engine/core/Profiler.hpp"

#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/SorvantEngine.hpp"

namespace sorv::Profiler {

int32 FrameRate()
{
    ISorvantProfiler* profiler = SorvantEngine::GetProfiler();
    return profiler ? profiler->getFrameRate() : 0;
}

void EnableWarning(bool enabled)
{
    if (ISorvantConfig* config = SorvantEngine::GetConfig())
    {
        config->setBool(u"Profiler.bWarning", enabled);
    }
}

} // namespace sorv::Profiler
