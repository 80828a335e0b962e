#pragma once
// The splash image's window on the splash thread: the platform's layered
// window, named by the splash's window class and given the image as its
// picture.

#include "engine/core/String.hpp"
#include "engine/services/ISplashSurface.hpp"
#include "platform/window/layered/LayeredWindow.hpp"

namespace sorv {

class SplashWindow final : public ISplashSurface
{
public:
    // False without a display (silently), when the window cannot be made
    // (logged as the class that could not be registered) or cannot hold
    // the picture (silently).
    [[nodiscard]] bool create(int32 width, int32 height, const Array<uint8>& premultipliedBGRA) override;
    void show() override;
    // Also handles one waiting message.
    void setAlpha(int32 alpha) override;
    bool processMessage() override;
    void destroy() override;

private:
    bool registerClass();

    String m_className;
    int32 m_width = 0;
    int32 m_height = 0;
    platform::window::LayeredWindow m_window;
    // The picture is in place.
    bool m_ready = false;
};

} // namespace sorv
