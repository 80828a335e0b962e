#pragma once
// Scaffolding. The interface holds only what the message boxes of the
// engine's start-up and frame need. The full interface, with the public
// MessageBox functions, comes with the message boxes of the window
// subsystem, which replaces this file.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/String.hpp"

namespace sorv {

class ISorvantMessageBox : public ISorvantComponent
{
public:
    // UI thread: shows the stored box; the id of the button pressed.
    virtual int32 showOnUIThread() = 0;
    // Stores the box and has the UI thread show it, waiting for the answer;
    // on the UI thread it shows at once. Style and result are numbered as in
    // platform/dialogs/MessageBox.hpp.
    virtual int32 show(const String& caption, const String& text, uint32 style) = 0;
};

} // namespace sorv
