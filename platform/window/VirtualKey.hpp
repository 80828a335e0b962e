/*
 * Names key codes as one-byte constants, so each can index a table of 256 entries, and maps the
 * left and right modifier codes to their shared one. The mouse buttons sit in the same number
 * space as the keys.
 */
#pragma once
// The window system's key numbers: the Windows virtual-key codes that the
// engine's key table, key messages and Key constants are indexed by.

#include <cstdint>

namespace sorv::platform::window::VirtualKey {

// Mouse buttons take 0x01 to 0x06 with Cancel in between at 0x03, so a button's code can't be
// found by counting up from LeftButton.
inline constexpr std::uint8_t LeftButton = 0x01;
inline constexpr std::uint8_t RightButton = 0x02;
inline constexpr std::uint8_t Cancel = 0x03;
inline constexpr std::uint8_t MiddleButton = 0x04;
inline constexpr std::uint8_t XButton1 = 0x05;
inline constexpr std::uint8_t XButton2 = 0x06;
inline constexpr std::uint8_t Back = 0x08;
inline constexpr std::uint8_t Tab = 0x09;
inline constexpr std::uint8_t Clear = 0x0C;
inline constexpr std::uint8_t Return = 0x0D;
inline constexpr std::uint8_t Shift = 0x10;
inline constexpr std::uint8_t Control = 0x11;
inline constexpr std::uint8_t Menu = 0x12;
inline constexpr std::uint8_t Pause = 0x13;
inline constexpr std::uint8_t Capital = 0x14;
inline constexpr std::uint8_t Kana = 0x15;
inline constexpr std::uint8_t Convert = 0x1C;
inline constexpr std::uint8_t NonConvert = 0x1D;
inline constexpr std::uint8_t Escape = 0x1B;
inline constexpr std::uint8_t Space = 0x20;
inline constexpr std::uint8_t Prior = 0x21;
inline constexpr std::uint8_t Next = 0x22;
inline constexpr std::uint8_t End = 0x23;
inline constexpr std::uint8_t Home = 0x24;
inline constexpr std::uint8_t Left = 0x25;
inline constexpr std::uint8_t Up = 0x26;
inline constexpr std::uint8_t Right = 0x27;
inline constexpr std::uint8_t Down = 0x28;
inline constexpr std::uint8_t Print = 0x2A;
inline constexpr std::uint8_t Snapshot = 0x2C;
inline constexpr std::uint8_t Insert = 0x2D;
inline constexpr std::uint8_t Delete = 0x2E;
// Digits and letters equal their ASCII characters, capitals for letters: '7' is 0x37 and 'C' is
// 0x43. A lowercase character must be raised first, since 'a' is 0x61, which is numpad 1 here.
inline constexpr std::uint8_t Digit0 = 0x30;  // '0' to '9' follow
inline constexpr std::uint8_t LetterA = 0x41; // 'A' to 'Z' follow
inline constexpr std::uint8_t LeftWindows = 0x5B;
inline constexpr std::uint8_t RightWindows = 0x5C;
inline constexpr std::uint8_t Apps = 0x5D;
// Numpad 9 is 0x69, right before Multiply.
inline constexpr std::uint8_t Numpad0 = 0x60; // numpad 0 to 9 follow
inline constexpr std::uint8_t Multiply = 0x6A;
inline constexpr std::uint8_t Add = 0x6B;
inline constexpr std::uint8_t Subtract = 0x6D;
inline constexpr std::uint8_t Decimal = 0x6E;
inline constexpr std::uint8_t Divide = 0x6F;
// Function key n is F1 + n - 1, so F10 is 0x70 + 9 = 0x79 and F24 is 0x87.
inline constexpr std::uint8_t F1 = 0x70; // F1 to F24 follow
inline constexpr std::uint8_t F4 = 0x73;
inline constexpr std::uint8_t F10 = 0x79;
inline constexpr std::uint8_t NumLock = 0x90;
inline constexpr std::uint8_t ScrollLock = 0x91;
// Side codes come in left and right pairs, apart from the generic Shift, Control and Menu at 0x10
// to 0x12. GenericOf links the two sets, so a new side code needs a case there as well.
inline constexpr std::uint8_t LeftShift = 0xA0;
inline constexpr std::uint8_t RightShift = 0xA1;
inline constexpr std::uint8_t LeftControl = 0xA2;
inline constexpr std::uint8_t RightControl = 0xA3;
inline constexpr std::uint8_t LeftMenu = 0xA4;
inline constexpr std::uint8_t RightMenu = 0xA5;
inline constexpr std::uint8_t OemSemicolon = 0xBA; // ;:
inline constexpr std::uint8_t OemPlus = 0xBB;      // =+
inline constexpr std::uint8_t OemComma = 0xBC;
inline constexpr std::uint8_t OemMinus = 0xBD;
inline constexpr std::uint8_t OemPeriod = 0xBE;
inline constexpr std::uint8_t OemSlash = 0xBF;
inline constexpr std::uint8_t OemGrave = 0xC0;
inline constexpr std::uint8_t OemOpenBracket = 0xDB;
inline constexpr std::uint8_t OemBackslash = 0xDC;
inline constexpr std::uint8_t OemCloseBracket = 0xDD;
inline constexpr std::uint8_t OemQuote = 0xDE;
inline constexpr std::uint8_t Oem102 = 0xE2; // the extra key beside the left Shift

// The generic code that a side code also sets (Shift for either Shift key),
// or 0 for a key without one.
constexpr std::uint8_t GenericOf(std::uint8_t sideCode)
{
    switch (sideCode)
    {
    case LeftShift:
    case RightShift:
        return Shift;
    case LeftControl:
    case RightControl:
        return Control;
    case LeftMenu:
    case RightMenu:
        return Menu;
    // The Windows keys land here too, as they have two sides but no generic code. No constant
    // above is 0, so the result can't be mistaken for a key.
    default:
        return 0;
    }
}

} // namespace sorv::platform::window::VirtualKey
