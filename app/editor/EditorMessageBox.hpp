#pragma once
// The editor's message boxes: captioned with the program's name, the first
// button the default. Callers pause the song first, so it never plays on
// behind a box. Every box and file dialog the editor shows is counted, so
// that the frame loop knows which frame's keys were meant for one.

#include "engine/core/String.hpp"
#include "engine/window/MessageBox.hpp"

#include <cstdint>

namespace fumenta {

inline constexpr const char16_t* EditorCaption = u"Fumenta";

// Boxes and file dialogs shown so far (application thread only).
inline std::uint64_t& EditorModalCount()
{
    static std::uint64_t count = 0;
    return count;
}

inline sorv::MessageBoxResult ShowEditorBox(const sorv::String& text,
                                            sorv::MessageBoxButtons buttons = sorv::MessageBoxButtons::OK)
{
    ++EditorModalCount();
    return sorv::MessageBox::ShowWithCaption(EditorCaption, text, buttons);
}

} // namespace fumenta
