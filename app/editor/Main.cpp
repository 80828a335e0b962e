#include "app/editor/Main.hpp"

#include "app/editor/Editor.hpp"
#include "engine/core/INIReader.hpp"
#include "engine/core/System.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/window/Window.hpp"

namespace fumenta {

void RunEditor(const FrameProbe& afterFrame)
{
    sorv::Window::SetTitle(u"Fumenta");
    sorv::Window::Resize(1024, 768, true);
    // Not built yet: the editor's named assets (the "notes" and "icons"
    // textures, the hit sounds, the "none" song and the "editor" font) are
    // not registered, so the editor draws and plays their null objects.
    const sorv::INIReader config(u"config.ini", true);
    Editor editor;
    // A relative path stays relative: it names a file from the working
    // directory, where the simulator command looks for it and starts it.
    editor.simulatorPath = config.get(u"SimulatorPath.ostrel");
    // Close and Escape come to the frame loop, which asks before unsaved
    // edits are lost.
    sorv::System::SetExitEventMask(0);
    sorv::Graphics::SetVerticalSync(true);
    RunFrameLoop(editor, afterFrame);
}

void Main() { RunEditor({}); }

} // namespace fumenta
