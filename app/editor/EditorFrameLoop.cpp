#include "app/editor/EditorFrameLoop.hpp"

#include "app/editor/Editor.hpp"
#include "app/editor/EditorMessageBox.hpp"
#include "engine/assets/Overlay.hpp"
#include "engine/core/ExitEvent.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Profiler.hpp"
#include "engine/core/System.hpp"

namespace fumenta {

bool WantsToQuit(sorv::int32 exitEvents)
{
    return (exitEvents & (sorv::ExitEvent::CloseButton | sorv::ExitEvent::EscapeKey)) != 0;
}

void RunFrameLoop(Editor& editor, const FrameProbe& afterFrame)
{
    std::uint64_t modalsSeen = EditorModalCount();
    while (sorv::System::Update())
    {
        sorv::int32 events = sorv::System::PreviousEvents();
        if (EditorModalCount() != modalsSeen)
        {
            // The frame before showed a box or a dialog: an Escape that came
            // with it was meant for the box, pressed once more as it closed.
            modalsSeen = EditorModalCount();
            events &= ~sorv::ExitEvent::EscapeKey;
        }
        if (WantsToQuit(events) && editor.mayQuit())
        {
            // The next System::Update ends the loop; the editor has nothing
            // more to do.
            sorv::System::Exit();
        }
        else
        {
            sorv::OverlayClear();
            sorv::OverlayPrintLine(u"FPS:" + sorv::Format(sorv::Profiler::FrameRate()));
            editor.update();
            editor.draw();
        }
        if (afterFrame)
        {
            afterFrame(editor);
        }
    }
}

} // namespace fumenta
