#pragma once
// Message boxes on the platform's dialogs: the desktop's, or scripted ones
// in tests.

#include "engine/window/ISorvantMessageBox.hpp"
#include "platform/dialogs/DialogBackend.hpp"

namespace sorv {

class CMessageBox : public ISorvantMessageBox
{
public:
    explicit CMessageBox(platform::dialogs::DialogBackend& dialogs);

    int32 showOnUIThread() override;
    int32 show(const String& caption, const String& text, uint32 style) override;
    void closeOpen() override { m_dialogs.closeOpen(); }

private:
    platform::dialogs::DialogBackend& m_dialogs;
    String m_caption;
    String m_text;
    uint32 m_style = 0;
};

} // namespace sorv
