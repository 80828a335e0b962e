#pragma once
// The message-box component: a box stored by the requesting thread and shown
// on the UI thread.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/String.hpp"

namespace sorv {

class ISorvantMessageBox : public ISorvantComponent
{
public:
    // UI thread: shows the stored box, owned by no window; the id of the
    // button pressed (platform/dialogs/MessageBoxStyle.hpp), Failed when no
    // box can be shown.
    virtual int32 showOnUIThread() = 0;
    // Stores the box and has the UI thread show it, waiting for the answer;
    // on the UI thread it shows at once. Style and result are numbered as in
    // platform/dialogs/MessageBoxStyle.hpp.
    virtual int32 show(const String& caption, const String& text, uint32 style) = 0;
    // Any thread: the box shown now, if any, closes as its close button
    // would close it.
    virtual void closeOpen() = 0;
};

} // namespace sorv
