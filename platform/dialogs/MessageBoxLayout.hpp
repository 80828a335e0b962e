#pragma once
// What a message box of a style shows: its buttons in order, the one that
// Return presses, and the answer of closing it by its frame or Escape.

#include <cstdint>
#include <string>
#include <vector>

namespace sorv::platform::dialogs {

struct MessageBoxButton
{
    std::string label; // UTF-8
    int id = 0;        // MessageBoxId

    friend bool operator==(const MessageBoxButton&, const MessageBoxButton&) = default;
};

// The button set of the style's low bits; an unknown set shows OK alone.
std::vector<MessageBoxButton> ButtonsOf(std::uint32_t style);
// The index of the default button; one past the last button means the first.
std::size_t DefaultButtonOf(std::uint32_t style, std::size_t buttonCount);
// Cancel where the box has it, OK for a box of OK alone, else Close.
int ClosedAnswerOf(const std::vector<MessageBoxButton>& buttons);

} // namespace sorv::platform::dialogs
