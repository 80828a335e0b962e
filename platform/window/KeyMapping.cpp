/*
 * Maps a key to its virtual-key code in a fixed order: first by the Latin letter it types, then by
 * runs of consecutive usages, then by a table for the rest. The order matters, as the letter test
 * must win over the key's place.
 */
#include "platform/window/KeyMapping.hpp"

#include "platform/window/VirtualKey.hpp"

namespace sorv::platform::window {

namespace {

namespace VK = VirtualKey;

// HID usages of the keyboard page (0x07) that are not letters.
enum Usage : std::uint16_t
{
    // Only the ends of each run are named; VirtualKeyOf reaches the keys between them by their
    // offset.
    UsageA = 0x04,
    UsageZ = 0x1D,
    Usage1 = 0x1E,
    Usage9 = 0x26,
    Usage0 = 0x27,
    UsageF1 = 0x3A,
    UsageF12 = 0x45,
    UsageKeypad1 = 0x59,
    UsageKeypad9 = 0x61,
    UsageKeypad0 = 0x62,
    UsageF13 = 0x68,
    UsageF24 = 0x73,
};

struct UsageCode
{
    std::uint16_t usage;
    std::uint8_t virtualKey;
};

// Keys outside the runs. Each usage stands here once, but several may share a code, as 0x28 and
// 0x58 both give Return, so the mapping cannot be turned round.
constexpr UsageCode OtherKeys[] = {
    {0x28, VK::Return},
    {0x29, VK::Escape},
    {0x2A, VK::Back},
    {0x2B, VK::Tab},
    {0x2C, VK::Space},
    {0x2D, VK::OemMinus},
    {0x2E, VK::OemPlus},
    {0x2F, VK::OemOpenBracket},
    {0x30, VK::OemCloseBracket},
    {0x31, VK::OemBackslash},
    {0x32, VK::OemBackslash}, // the ISO key beside Enter
    {0x33, VK::OemSemicolon},
    {0x34, VK::OemQuote},
    {0x35, VK::OemGrave},
    {0x36, VK::OemComma},
    {0x37, VK::OemPeriod},
    {0x38, VK::OemSlash},
    {0x39, VK::Capital},
    {0x46, VK::Snapshot},
    {0x47, VK::ScrollLock},
    {0x48, VK::Pause},
    {0x49, VK::Insert},
    {0x4A, VK::Home},
    {0x4B, VK::Prior},
    {0x4C, VK::Delete},
    {0x4D, VK::End},
    {0x4E, VK::Next},
    {0x4F, VK::Right},
    {0x50, VK::Left},
    {0x51, VK::Down},
    {0x52, VK::Up},
    {0x53, VK::NumLock},
    {0x54, VK::Divide},
    {0x55, VK::Multiply},
    {0x56, VK::Subtract},
    {0x57, VK::Add},
    {0x58, VK::Return}, // keypad Enter
    {0x63, VK::Decimal},
    {0x64, VK::Oem102},
    {0x65, VK::Apps},
    {0x87, VK::Oem102}, // the Japanese "ro" key
    {0x88, VK::Kana},
    {0x89, VK::OemBackslash}, // the Japanese yen key
    {0x8A, VK::Convert},
    {0x8B, VK::NonConvert},
    {0x9B, VK::Cancel},
    {0x9C, VK::Clear},
    {0xE0, VK::LeftControl},
    {0xE1, VK::LeftShift},
    {0xE2, VK::LeftMenu},
    {0xE3, VK::LeftWindows},
    {0xE4, VK::RightControl},
    {0xE5, VK::RightShift},
    {0xE6, VK::RightMenu},
    {0xE7, VK::RightWindows},
};

} // namespace

std::uint8_t VirtualKeyOf(std::uint16_t scanCode, char32_t keyCharacter)
{
    // On a French layout the key with usage 0x14 types "a" and becomes A, though its place is that
    // of Q. Only lower-case letters match, as the character is the one without Shift.
    if (keyCharacter >= U'a' && keyCharacter <= U'z')
    {
        return static_cast<std::uint8_t>(VK::LetterA + (keyCharacter - U'a'));
    }
    // With a Cyrillic layout usage 0x14 lands here: 0x14 - 0x04 is 16, which gives Q.
    if (scanCode >= UsageA && scanCode <= UsageZ)
    {
        // A letter key whose layout gives no Latin letter keeps its place.
        return static_cast<std::uint8_t>(VK::LetterA + (scanCode - UsageA));
    }
    // The usages run 1 to 9 and then 0, while the codes start at 0. So 0x26 gives Digit0 + 1 + 8,
    // the 9, and 0 needs its own test.
    if (scanCode >= Usage1 && scanCode <= Usage9)
    {
        return static_cast<std::uint8_t>(VK::Digit0 + 1 + (scanCode - Usage1));
    }
    if (scanCode == Usage0)
    {
        return VK::Digit0;
    }
    // Same order as the main row: 0x5D gives Numpad0 + 5. NumLock plays no part.
    if (scanCode >= UsageKeypad1 && scanCode <= UsageKeypad9)
    {
        return static_cast<std::uint8_t>(VK::Numpad0 + 1 + (scanCode - UsageKeypad1));
    }
    if (scanCode == UsageKeypad0)
    {
        return VK::Numpad0;
    }
    if (scanCode >= UsageF1 && scanCode <= UsageF12)
    {
        return static_cast<std::uint8_t>(VK::F1 + (scanCode - UsageF1));
    }
    // F13 does not follow F12 in the usages, hence the second run: 0x73 gives F1 + 12 + 11, which
    // is F24.
    if (scanCode >= UsageF13 && scanCode <= UsageF24)
    {
        return static_cast<std::uint8_t>(VK::F1 + 12 + (scanCode - UsageF13));
    }
    for (const UsageCode& key : OtherKeys)
    {
        if (key.usage == scanCode)
        {
            return key.virtualKey;
        }
    }
    // translateKey drops a key that maps to 0.
    return 0;
}

} // namespace sorv::platform::window
