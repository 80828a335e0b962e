#include "platform/gpu/testing/TestWindow.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <cstring>

namespace sorv::platform::gpu::testing {

TestWindow::TestWindow(int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        m_error = SDL_GetError();
        return;
    }
    // The window's own framebuffer only receives presented frames.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    m_window = SDL_CreateWindow("gpu test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (m_window == nullptr)
    {
        m_error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    // Windows of tests running side by side may overlap: each keeps its
    // own contents off screen, where readShownPixels reads them.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(m_window), &info) && info.subsystem == SDL_SYSWM_X11)
    {
        XCompositeRedirectWindow(info.info.x11.display, info.info.x11.window, CompositeRedirectAutomatic);
    }
    // Frames swapped before the window is mapped are never shown.
    for (int i = 0; i < 200; ++i)
    {
        SDL_Event event;
        bool exposed = false;
        while (SDL_PollEvent(&event))
        {
            exposed = exposed || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED);
        }
        if (exposed)
        {
            break;
        }
        SDL_Delay(5);
    }
}

TestWindow::~TestWindow()
{
    // The video subsystem stays up for the rest of the process: closing
    // the display unloads the GL driver, whose leftovers the leak checker
    // could then no longer name (and so no longer suppress).
    if (m_window != nullptr)
    {
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    }
}

std::vector<std::uint8_t> TestWindow::readShownPixels(int& width, int& height) const
{
    // Asked of the display server itself (the window's own pixmap), not of
    // a GL buffer.
    auto* window = static_cast<SDL_Window*>(m_window);
    SDL_GetWindowSize(window, &width, &height);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    {
        return pixels;
    }
    Display* display = info.info.x11.display;
    XSync(display, False);
    const Pixmap contents = XCompositeNameWindowPixmap(display, info.info.x11.window);
    XImage* image = XGetImage(display, contents, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    XFreePixmap(display, contents);
    if (image == nullptr)
    {
        return pixels;
    }
    // A pixmap's image carries no channel masks; the window's visual has them.
    XWindowAttributes attributes;
    XGetWindowAttributes(display, info.info.x11.window, &attributes);
    const Visual& visual = *attributes.visual;
    const auto channel = [](unsigned long value, unsigned long mask)
    { return mask == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>((value & mask) >> __builtin_ctzl(mask)); };
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const unsigned long value = XGetPixel(image, x, y);
            std::uint8_t* pixel = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            pixel[0] = channel(value, visual.red_mask);
            pixel[1] = channel(value, visual.green_mask);
            pixel[2] = channel(value, visual.blue_mask);
            pixel[3] = 255;
        }
    }
    XDestroyImage(image);
    return pixels;
}

} // namespace sorv::platform::gpu::testing
