#pragma once
// Modal message boxes for the application: shown on the UI thread while the
// calling thread waits for the answer.

#include "engine/core/String.hpp"
#include "engine/window/MessageBoxButtons.hpp"
#include "engine/window/MessageBoxResult.hpp"

namespace sorv::MessageBox {

// The default button counts from 0 and is clamped to 0..3; one beyond the
// box's buttons is the first.
MessageBoxResult ShowWithCaption(const String& caption, const String& text,
                                 MessageBoxButtons buttons = MessageBoxButtons::OK, int32 defaultButton = 0);
// Captioned with the window's title.
MessageBoxResult Show(const String& text, MessageBoxButtons buttons = MessageBoxButtons::OK, int32 defaultButton = 0);

// The platform's style of the buttons and default button, system-modal.
uint32 StyleOf(MessageBoxButtons buttons, int32 defaultButton);
// The result of the platform's button id.
MessageBoxResult ResultOf(int32 buttonId);

} // namespace sorv::MessageBox
