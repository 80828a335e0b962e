#pragma once
// The editor's message boxes: captioned with the program's name, the first
// button the default. Callers pause the song first, so it never plays on
// behind a box.

#include "engine/core/String.hpp"
#include "engine/window/MessageBox.hpp"

namespace fumenta {

inline constexpr const char16_t* EditorCaption = u"Fumenta";

inline sorv::MessageBoxResult ShowEditorBox(const sorv::String& text,
                                            sorv::MessageBoxButtons buttons = sorv::MessageBoxButtons::OK)
{
    return sorv::MessageBox::ShowWithCaption(EditorCaption, text, buttons);
}

} // namespace fumenta
