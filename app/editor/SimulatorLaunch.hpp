#pragma once
// Starting the simulator on a chart file.

#include "engine/core/ProcessInfo.hpp"
#include "engine/core/String.hpp"

namespace fumenta {

// The simulator, a program the user names (config.ini), gets the chart's
// path as its one argument, whole whatever characters it holds, and runs
// detached in its own folder; a relative program path is taken from the
// working directory. Not waited for.
sorv::ProcessInfo StartSimulator(const sorv::String& simulatorPath, const sorv::String& chartPath);

} // namespace fumenta
