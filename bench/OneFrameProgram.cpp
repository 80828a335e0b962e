// The engine's side of the start-up benchmark: a program whose Main runs
// one frame (the first presented frame), then prints the monotonic clock in
// nanoseconds and lets the engine end.
#include "engine/core/System.hpp"
#include "engine/startup/DefaultComponents.hpp"
#include "engine/startup/EngineMain.hpp"

#include <cstdio>
#include <ctime>

int main()
{
    return sorv::RunEngine(sorv::DefaultComponents(),
                           []
                           {
                               sorv::System::Update();
                               timespec now{};
                               clock_gettime(CLOCK_MONOTONIC, &now);
                               std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                               std::fflush(stdout);
                           });
}
