#pragma once
// Game controllers as XInput presents them, on SDL2's game controllers in
// the program (SDLDevices.hpp): four user indices, each polled for its state
// record, with two vibration motors.

#include <cstdint>

namespace sorv::platform::devices {

// The bits of the controller's button word.
namespace XInputButton {
inline constexpr std::uint16_t DPadUp = 0x0001;
inline constexpr std::uint16_t DPadDown = 0x0002;
inline constexpr std::uint16_t DPadLeft = 0x0004;
inline constexpr std::uint16_t DPadRight = 0x0008;
inline constexpr std::uint16_t Start = 0x0010;
inline constexpr std::uint16_t Back = 0x0020;
inline constexpr std::uint16_t LeftThumb = 0x0040;
inline constexpr std::uint16_t RightThumb = 0x0080;
inline constexpr std::uint16_t LeftShoulder = 0x0100;
inline constexpr std::uint16_t RightShoulder = 0x0200;
inline constexpr std::uint16_t A = 0x1000;
inline constexpr std::uint16_t B = 0x2000;
inline constexpr std::uint16_t X = 0x4000;
inline constexpr std::uint16_t Y = 0x8000;
} // namespace XInputButton

inline constexpr std::uint32_t XInputUserCount = 4;

// The state record of one poll.
struct XInputPad
{
    std::uint32_t packetNumber = 0;
    std::uint16_t buttons = 0;
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    // Thumb sticks, y positive up.
    std::int16_t leftThumbX = 0;
    std::int16_t leftThumbY = 0;
    std::int16_t rightThumbX = 0;
    std::int16_t rightThumbY = 0;
};

class XInputRuntime
{
public:
    virtual ~XInputRuntime() = default;
    // False when controllers cannot be used at all.
    [[nodiscard]] virtual bool load() = 0;
    // False when no controller is connected at the user index.
    [[nodiscard]] virtual bool state(std::uint32_t userIndex, XInputPad& pad) = 0;
    virtual void setVibration(std::uint32_t userIndex, std::uint16_t leftMotor, std::uint16_t rightMotor) = 0;
};

} // namespace sorv::platform::devices
