#include "app/editor/Main.hpp"

#include "app/editor/Editor.hpp"
#include "app/editor/EditorAssets.hpp"
#include "engine/core/INIReader.hpp"
#include "engine/core/System.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/window/Window.hpp"

namespace fumenta {

void RunEditor(const FrameProbe& afterFrame)
{
    sorv::Window::SetTitle(u"Fumenta");
    sorv::Window::Resize(1024, 768, true);
    RegisterEditorAssets();
    const sorv::INIReader config(u"config.ini", true);
    Editor editor;
    // The measures' places on the chart come from the layout: the new chart
    // is laid out once, so that its grid shows and takes clicks from the
    // first frame on. Nothing was changed yet.
    editor.relayout();
    editor.modified = false;
    // A relative path stays relative: it names a file from the working
    // directory, where the simulator command looks for it and starts it.
    editor.simulatorPath = config.get(u"SimulatorPath.ostrel");
    // Close and Escape come to the frame loop, which asks before unsaved
    // edits are lost.
    sorv::System::SetExitEventMask(0);
    sorv::Graphics::SetVerticalSync(true);
    RunFrameLoop(editor, afterFrame);
}

void Main()
{
    RunEditor({});
}

} // namespace fumenta
