#pragma once
// Physical keys to virtual-key codes. Letters follow the active layout (the
// key that types "a" is VK 'A' wherever it sits), as Windows does; digits and
// every other key follow the physical key, so the main-row digits and the
// keypad digits stay apart and both Shift keys keep their side.

#include <cstdint>

namespace sorv::platform::window {

// The virtual-key code of a key given by its USB HID usage and the character
// the layout gives it without Shift; 0 for a key the engine does not know.
std::uint8_t VirtualKeyOf(std::uint16_t scanCode, char32_t keyCharacter);

} // namespace sorv::platform::window
