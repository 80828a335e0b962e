/*
 * Gives constant Key values for the keyboard and mouse, so that callers can write
 * KeySpace.wentDown() without building a Key. Each constant holds only a device, a user index and
 * a virtual-key code; the state is looked up in the input component's current snapshot at the
 * moment of the query. Digits, letters, numpad digits and function keys are computed from the
 * first code of their run, which relies on Windows numbering each run without gaps.
 */
#pragma once
// The named keys of the keyboard and the mouse buttons.

#include "engine/window/Key.hpp"
#include "platform/window/VirtualKey.hpp"

namespace sorv {

// Mouse buttons share the keyboard device because Windows numbers them as virtual keys, so they
// are read from the same 256-entry table and timed by the same stopwatches. Their codes are not in
// KeyTable(), so a click leaves anyClicked, anyPressed and anyReleased unchanged. The user index
// plays no part in a query, but Key's == compares it, so a Key built by hand equals one of these
// only if its index is 0 too.
inline constexpr Key MouseL{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::LeftButton};
inline constexpr Key MouseR{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::RightButton};
inline constexpr Key MouseM{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::MiddleButton};
inline constexpr Key MouseX1{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::XButton1};
inline constexpr Key MouseX2{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::XButton2};

inline constexpr Key KeyBackspace{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Back};
inline constexpr Key KeyTab{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Tab};
// Windows gives the Enter key of the numeric pad the same virtual-key code, so this constant
// answers for both.
inline constexpr Key KeyEnter{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Return};
// This and the next two stand for either side's key. Windows marks both the general and the sided
// code as down, so holding left Shift puts two codes into activeKeys, and the size of that list is
// not the number of fingers on the keyboard.
inline constexpr Key KeyShift{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Shift};
inline constexpr Key KeyControl{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Control};
// Windows calls the Alt key Menu, hence the different name of the code.
inline constexpr Key KeyAlt{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Menu};
// With Control held, Windows reports this key under the Cancel code 0x03 instead, which has no
// constant here but is the first entry of KeyTable().
inline constexpr Key KeyPause{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Pause};
inline constexpr Key KeyEscape{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Escape};
inline constexpr Key KeySpace{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Space};
// Prior and Next are the Windows names for Page Up and Page Down.
inline constexpr Key KeyPageUp{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Prior};
inline constexpr Key KeyPageDown{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Next};
inline constexpr Key KeyEnd{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::End};
inline constexpr Key KeyHome{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Home};
inline constexpr Key KeyLeft{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Left};
inline constexpr Key KeyUp{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Up};
inline constexpr Key KeyRight{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Right};
inline constexpr Key KeyDown{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Down};
inline constexpr Key KeyPrintScreen{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Snapshot};
inline constexpr Key KeyInsert{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Insert};
inline constexpr Key KeyDelete{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Delete};
// The sided modifiers have codes of their own, 0xA0 to 0xA5, next to the general ones above. On
// layouts with an AltGr key Windows reports it as left Control together with right Alt, so
// KeyLControl can read as held although nobody touches that key.
inline constexpr Key KeyLShift{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::LeftShift};
inline constexpr Key KeyRShift{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::RightShift};
inline constexpr Key KeyLControl{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::LeftControl};
inline constexpr Key KeyRControl{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::RightControl};
inline constexpr Key KeyLAlt{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::LeftMenu};
inline constexpr Key KeyRAlt{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::RightMenu};

// The digits of the main row, whose codes are the characters '0' to '9': Key7 is 0x30 + 7 = 0x37.
// The code names the key and not the character typed, so Shift does not change it; typed text
// comes from Input::TypedChars(). The cast brings the sum back to the uint8 of Key::code.
inline constexpr Key Key0{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Digit0};
inline constexpr Key Key1{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Digit0 + 1)};
inline constexpr Key Key2{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Digit0 + 2)};
inline constexpr Key Key3{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Digit0 + 3)};
inline constexpr Key Key4{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Digit0 + 4)};
inline constexpr Key Key5{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Digit0 + 5)};
inline constexpr Key Key6{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Digit0 + 6)};
inline constexpr Key Key7{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Digit0 + 7)};
inline constexpr Key Key8{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Digit0 + 8)};
inline constexpr Key Key9{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Digit0 + 9)};

// Letter codes are the capital letters' characters, from 0x41 for A to 0x41 + 25 = 0x5A for Z,
// whether or not Shift is held. They follow the keyboard layout and not the position on the board:
// on a French layout KeyQ is where a US keyboard has A, so controls chosen by position move with
// the layout.
inline constexpr Key KeyA{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::LetterA};
inline constexpr Key KeyB{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 1)};
inline constexpr Key KeyC{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 2)};
inline constexpr Key KeyD{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 3)};
inline constexpr Key KeyE{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 4)};
inline constexpr Key KeyF{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 5)};
inline constexpr Key KeyG{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 6)};
inline constexpr Key KeyH{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 7)};
inline constexpr Key KeyI{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 8)};
inline constexpr Key KeyJ{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 9)};
inline constexpr Key KeyK{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 10)};
inline constexpr Key KeyL{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 11)};
inline constexpr Key KeyM{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 12)};
inline constexpr Key KeyN{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 13)};
inline constexpr Key KeyO{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 14)};
inline constexpr Key KeyP{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 15)};
inline constexpr Key KeyQ{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 16)};
inline constexpr Key KeyR{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 17)};
inline constexpr Key KeyS{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 18)};
inline constexpr Key KeyT{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 19)};
inline constexpr Key KeyU{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 20)};
inline constexpr Key KeyV{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 21)};
inline constexpr Key KeyW{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 22)};
inline constexpr Key KeyX{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 23)};
inline constexpr Key KeyY{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 24)};
inline constexpr Key KeyZ{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::LetterA + 25)};

// The numeric pad's digits, apart from those of the main row: KeyNum7 is 0x60 + 7 = 0x67, Key7 is
// 0x37. Windows sends these codes only while Num Lock is on; with it off the same key reports its
// navigation code, so the 7 answers as KeyHome. A binding meant to work either way has to ask
// both.
inline constexpr Key KeyNum0{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::Numpad0};
inline constexpr Key KeyNum1{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Numpad0 + 1)};
inline constexpr Key KeyNum2{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Numpad0 + 2)};
inline constexpr Key KeyNum3{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Numpad0 + 3)};
inline constexpr Key KeyNum4{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Numpad0 + 4)};
inline constexpr Key KeyNum5{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Numpad0 + 5)};
inline constexpr Key KeyNum6{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Numpad0 + 6)};
inline constexpr Key KeyNum7{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Numpad0 + 7)};
inline constexpr Key KeyNum8{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Numpad0 + 8)};
inline constexpr Key KeyNum9{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::Numpad0 + 9)};

// F1 is 0x70, so F12 is 0x70 + 11 = 0x7B, which is also where the function keys in KeyTable() end.
// A higher function key would need a constant here and an entry there to count for anyClicked and
// its companions.
inline constexpr Key KeyF1{Key::KeyboardAndMouse, 0, platform::window::VirtualKey::F1};
inline constexpr Key KeyF2{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::F1 + 1)};
inline constexpr Key KeyF3{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::F1 + 2)};
inline constexpr Key KeyF4{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::F1 + 3)};
inline constexpr Key KeyF5{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::F1 + 4)};
inline constexpr Key KeyF6{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::F1 + 5)};
inline constexpr Key KeyF7{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::F1 + 6)};
inline constexpr Key KeyF8{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::F1 + 7)};
inline constexpr Key KeyF9{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::F1 + 8)};
inline constexpr Key KeyF10{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::F1 + 9)};
inline constexpr Key KeyF11{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::F1 + 10)};
inline constexpr Key KeyF12{Key::KeyboardAndMouse, 0, uint8(platform::window::VirtualKey::F1 + 11)};

} // namespace sorv
