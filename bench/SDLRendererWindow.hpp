#pragma once
// SDL's OpenGL renderer on a window of its own, the reference that 2D and
// video benchmarks draw beside the engine: the video subsystem, the window
// and the renderer, released in reverse. A scene that makes textures on it
// releases them in its own destructor, before these.

#include <SDL.h>

namespace sorv::bench {

struct SDLRendererWindow
{
    SDLRendererWindow(int width, int height, const char* scaleQuality)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            return;
        }
        videoStarted = true;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        // Naming a driver turns SDL's batching off unless asked for; the
        // reference gets its fastest path.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, scaleQuality);
        window = SDL_CreateWindow("SDL_Renderer reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                  height, SDL_WINDOW_OPENGL);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    }
    ~SDLRendererWindow()
    {
        if (renderer != nullptr)
        {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr)
        {
            SDL_DestroyWindow(window);
        }
        if (videoStarted)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    SDLRendererWindow(const SDLRendererWindow&) = delete;
    SDLRendererWindow& operator=(const SDLRendererWindow&) = delete;

    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

} // namespace sorv::bench
