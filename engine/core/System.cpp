#include "engine/core/System.hpp"

#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/SorvantEngine.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace sorv::System {

bool Update()
{
    ISorvantSystem* system = SorvantEngine::GetSystem();
    return system && system->update();
}

void Exit()
{
    if (ISorvantSystem* system = SorvantEngine::GetSystem())
    {
        system->exit();
    }
}

void Sleep(int32 milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(milliseconds, 0)));
}

} // namespace sorv::System
