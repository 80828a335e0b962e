// The screen size's cost in each turn of the window's pump: the screen
// watch taking RandR's changes when none has come (what every turn pays),
// against SDL_PumpEvents of the same window with nothing to deliver, the
// pump the turn runs anyway. Needs an X display (xvfb-run).
#include "platform/window/X11ScreenWatch.hpp"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

namespace {

// SDL's video and one hidden window, for both sides.
class HiddenWindow
{
public:
    HiddenWindow()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        {
            m_window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        }
    }
    ~HiddenWindow()
    {
        if (m_window)
        {
            SDL_DestroyWindow(m_window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    SDL_Window* get() const { return m_window; }

private:
    SDL_Window* m_window = nullptr;
};

void ScreenWatchTakesNoChange(benchmark::State& state)
{
    HiddenWindow window;
    sorv::platform::window::X11ScreenWatch watch;
    if (!window.get() || !watch.start(window.get()))
    {
        state.SkipWithError("no X display with RandR");
        return;
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(watch.takeChanges());
    }
}

void SDLPumpOfTheSameWindow(benchmark::State& state)
{
    HiddenWindow window;
    if (!window.get())
    {
        state.SkipWithError("no X display");
        return;
    }
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (auto _ : state)
    {
        SDL_PumpEvents();
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(ScreenWatchTakesNoChange);
BENCHMARK(SDLPumpOfTheSameWindow);
