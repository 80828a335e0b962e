#pragma once
// The environment the user started us with, kept before we change ours
// (the CPU renderer's choice sets variables that are for this process
// only): the programs we start get it, not our changes.

#include <string>
#include <vector>

namespace sorv::platform {

// Keeps the environment as it is now, at the first call only; later calls
// change nothing. Call before changing the environment.
void RememberUserEnvironment();

// The kept environment ("NAME=value"), kept now when nothing was yet.
const std::vector<std::string>& UserEnvironment();

} // namespace sorv::platform
