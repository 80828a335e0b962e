#pragma once
// The borderless, per-pixel transparent window that shows the splash image,
// centred on the primary screen. Used only on the splash thread.

#include "engine/core/Array.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

class ISplashSurface
{
public:
    virtual ~ISplashSurface() = default;
    // Creates the hidden window with the image's pixels (premultiplied
    // BGRA, rows top-down); false when the window cannot be made.
    [[nodiscard]] virtual bool create(int32 width, int32 height, const Array<uint8>& premultipliedBGRA) = 0;
    virtual void show() = 0;
    // The whole window's opacity, 0 to 255.
    virtual void setAlpha(int32 alpha) = 0;
    // Takes and dispatches one waiting message; false when it was the quit
    // message.
    [[nodiscard]] virtual bool processMessage() = 0;
    virtual void destroy() = 0;
};

} // namespace sorv
