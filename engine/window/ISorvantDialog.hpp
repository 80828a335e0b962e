#pragma once
// Scaffolding. The interface holds only what the engine's start-up and frame
// call. The full interface comes with the dialogs of the window subsystem,
// which replaces this file.

#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantDialog : public ISorvantComponent
{
public:
    virtual bool init() = 0;
    virtual void runOpenDialog() = 0;
    virtual void runSaveDialog() = 0;
    virtual void runColorDialog() = 0;
    virtual void runFolderDialog() = 0;
    virtual void runFontDialog() = 0;
};

} // namespace sorv
