#pragma once
// Joysticks as the multimedia joystick functions present them: a fixed
// number of slots, each polled for its position record and capabilities.

#include <cstdint>
#include <string>

namespace sorv::platform::devices {

namespace JoystickCapability {
inline constexpr std::uint32_t HasZ = 0x01;
inline constexpr std::uint32_t HasR = 0x02;
inline constexpr std::uint32_t HasU = 0x04;
inline constexpr std::uint32_t HasV = 0x08;
inline constexpr std::uint32_t HasPov = 0x10;
} // namespace JoystickCapability

// The point-of-view value of a centred hat.
inline constexpr std::uint32_t PovCentered = 0xFFFF;

// The position record of one poll.
struct JoystickPosition
{
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t z = 0;
    std::uint32_t r = 0;
    std::uint32_t u = 0;
    std::uint32_t v = 0;
    // Bit b is button b.
    std::uint32_t buttons = 0;
    // The number of buttons that are down.
    std::uint32_t buttonNumber = 0;
    // Hundredths of a degree clockwise from up, or PovCentered.
    std::uint32_t pov = PovCentered;
};

struct AxisRange
{
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0;
};

struct JoystickCaps
{
    std::uint16_t manufacturerId = 0;
    std::uint16_t productId = 0;
    std::string productName; // UTF-8
    AxisRange x, y, z, r, u, v;
    std::uint32_t buttonCount = 0;
    std::uint32_t capabilities = 0; // JoystickCapability bits
};

class JoystickRuntime
{
public:
    virtual ~JoystickRuntime() = default;
    // The number of joystick slots; 0 when joysticks cannot be used.
    virtual std::uint32_t slotCount() = 0;
    // False when no joystick is connected in the slot.
    [[nodiscard]] virtual bool position(std::uint32_t slot, JoystickPosition& position) = 0;
    [[nodiscard]] virtual bool capabilities(std::uint32_t slot, JoystickCaps& caps) = 0;
};

} // namespace sorv::platform::devices
