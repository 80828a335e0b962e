#include "platform/window/KeyMapping.hpp"

#include <gtest/gtest.h>

using sorv::platform::window::VirtualKeyOf;

namespace {

struct KeyCase
{
    const char* what;
    std::uint16_t scanCode; // USB HID usage
    char32_t keyCharacter;
    std::uint8_t virtualKey;
};

TEST(KeyMappingTest, LettersFollowTheLayoutAndEveryOtherKeyThePhysicalKey)
{
    const KeyCase cases[] = {
        KeyCase{"letter A", 0x04, U'a', 0x41}, KeyCase{"letter Z", 0x1D, U'z', 0x5A},
        // The key in the Q place types "a" on an AZERTY layout: it is VK 'A'.
        KeyCase{"AZERTY a", 0x14, U'a', 0x41},
        // A letter key typing no Latin letter keeps its place.
        KeyCase{"Cyrillic on the A key", 0x04, U'ф', 0x41},
        // Digits follow the physical key whatever they type (AZERTY's "&").
        KeyCase{"main-row 1", 0x1E, U'&', 0x31}, KeyCase{"main-row 9", 0x26, U'9', 0x39},
        KeyCase{"main-row 0", 0x27, U'0', 0x30}, KeyCase{"keypad 1", 0x59, 0, 0x61}, KeyCase{"keypad 9", 0x61, 0, 0x69},
        KeyCase{"keypad 0", 0x62, 0, 0x60}, KeyCase{"left Shift", 0xE1, 0, 0xA0}, KeyCase{"right Shift", 0xE5, 0, 0xA1},
        KeyCase{"left Control", 0xE0, 0, 0xA2}, KeyCase{"right Control", 0xE4, 0, 0xA3},
        KeyCase{"left Alt", 0xE2, 0, 0xA4}, KeyCase{"right Alt", 0xE6, 0, 0xA5}, KeyCase{"PrintScreen", 0x46, 0, 0x2C},
        KeyCase{"Escape", 0x29, 0, 0x1B}, KeyCase{"Enter", 0x28, U'\r', 0x0D}, KeyCase{"keypad Enter", 0x58, 0, 0x0D},
        KeyCase{"Backspace", 0x2A, 0, 0x08}, KeyCase{"F1", 0x3A, 0, 0x70}, KeyCase{"F12", 0x45, 0, 0x7B},
        KeyCase{"arrow left", 0x50, 0, 0x25}, KeyCase{"semicolon", 0x33, U';', 0xBA},
        KeyCase{"unknown key", 0xF0, 0, 0}};
    for (const KeyCase& c : cases)
    {
        EXPECT_EQ(VirtualKeyOf(c.scanCode, c.keyCharacter), c.virtualKey) << c.what;
    }
}

} // namespace
