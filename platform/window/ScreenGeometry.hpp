#pragma once
// Screen points and the client area's rectangle on the screen, in pixels.

#include <cstdint>

namespace sorv::platform::window {

struct ScreenPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ClientArea
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ClientArea&, const ClientArea&) = default;
};

} // namespace sorv::platform::window
