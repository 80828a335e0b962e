// The editor's side of the start-up benchmark: the editor's own Main, ended
// after its first presented frame (the first System::Update shows the
// window, the second presents the chart and both panels drawn by the first
// frame), which prints the monotonic clock in nanoseconds then.
#include "app/editor/Main.hpp"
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
                               int frames = 0;
                               fumenta::RunEditor(
                                   [&frames](fumenta::Editor&)
                                   {
                                       if (++frames != 2)
                                       {
                                           return;
                                       }
                                       timespec now{};
                                       clock_gettime(CLOCK_MONOTONIC, &now);
                                       std::printf("%lld\n",
                                                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                                       std::fflush(stdout);
                                       sorv::System::Exit();
                                   });
                           });
}
