/* The reference the engine's start is measured against: the least a
 * program does to show one frame with the same libraries. An SDL window
 * with an OpenGL 4.5 core context at the engine's first size, one clear,
 * one swap; then it prints the monotonic clock in nanoseconds and ends. */
#include <SDL.h>

#include <stdio.h>
#include <time.h>

typedef void (*ClearColorFunction)(float, float, float, float);
typedef void (*ClearFunction)(unsigned int);

enum
{
    ColorBufferBit = 0x00004000
};

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : NULL;
    if (context == NULL)
    {
        return 1;
    }
    const ClearColorFunction clearColor = (ClearColorFunction)SDL_GL_GetProcAddress("glClearColor");
    const ClearFunction clear = (ClearFunction)SDL_GL_GetProcAddress("glClear");
    clearColor(11 / 255.0f, 22 / 255.0f, 33 / 255.0f, 1.0f);
    clear(ColorBufferBit);
    SDL_GL_SwapWindow(window);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    printf("%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
