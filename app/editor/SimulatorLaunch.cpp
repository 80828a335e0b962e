#include "app/editor/SimulatorLaunch.hpp"

#include "engine/core/System.hpp"

#include <vector>

namespace fumenta {

sorv::ProcessInfo StartSimulator(const sorv::String& simulatorPath, const sorv::String& chartPath)
{
    // An argument vector, not a command line: no quoting to get wrong.
    return sorv::System::StartProcess(simulatorPath, std::vector<sorv::String>{chartPath});
}

} // namespace fumenta
