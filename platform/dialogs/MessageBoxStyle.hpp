#pragma once
// The numbers of the message boxes the engine's callers were written for:
// the style's low bits choose the buttons, the next ones the icon and the
// default button; the result is the id of the button pressed.

#include <cstdint>

namespace sorv::platform::dialogs {

namespace MessageBoxStyle {
inline constexpr std::uint32_t OK = 0;
inline constexpr std::uint32_t OKCancel = 1;
inline constexpr std::uint32_t YesNoCancel = 3;
inline constexpr std::uint32_t YesNo = 4;
inline constexpr std::uint32_t RetryCancel = 5;
inline constexpr std::uint32_t CancelTryContinue = 6;
inline constexpr std::uint32_t ButtonMask = 0x0F;

inline constexpr std::uint32_t IconError = 0x10;
inline constexpr std::uint32_t IconQuestion = 0x20;
inline constexpr std::uint32_t IconWarning = 0x30;
inline constexpr std::uint32_t IconInformation = 0x40;
inline constexpr std::uint32_t IconMask = 0xF0;

// The default button's index times 256.
inline constexpr std::uint32_t DefaultButtonMask = 0xF00;
inline constexpr std::uint32_t DefaultButtonShift = 8;

// Kept above every other window.
inline constexpr std::uint32_t SystemModal = 0x1000;
} // namespace MessageBoxStyle

namespace MessageBoxId {
inline constexpr int Failed = 0;
inline constexpr int OK = 1;
inline constexpr int Cancel = 2;
inline constexpr int Retry = 4;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
// The box was closed by its frame where no button means "close".
inline constexpr int Close = 8;
inline constexpr int TryAgain = 10;
inline constexpr int Continue = 11;
} // namespace MessageBoxId

} // namespace sorv::platform::dialogs
