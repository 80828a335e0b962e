#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the dialogs of the window subsystem. Until
// then its start succeeds and its per-frame calls do nothing.

#include "engine/window/ISorvantDialog.hpp"

namespace sorv {

class CDialog : public ISorvantDialog
{
public:
    bool init() override { return true; }
    void runOpenDialog() override {}
    void runSaveDialog() override {}
    void runColorDialog() override {}
    void runFolderDialog() override {}
    void runFontDialog() override {}
};

} // namespace sorv
