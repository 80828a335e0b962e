#pragma once
// The numbers of the message boxes the engine's callers were written for:
// the style's low bits choose the buttons, the result is the id of the
// button pressed.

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
} // namespace MessageBoxStyle

namespace MessageBoxId {
inline constexpr int Failed = 0;
inline constexpr int OK = 1;
inline constexpr int Cancel = 2;
inline constexpr int Retry = 4;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
inline constexpr int TryAgain = 10;
inline constexpr int Continue = 11;
} // namespace MessageBoxId

} // namespace sorv::platform::dialogs
