/*
 * Draws one frame of the chart by gathering the sprites, font, client size, song position and info
 * switch into a view for the other draw overload, then adds the note count to the overlay.
 */
#include "app/editor/ChartDrawing.hpp"
#include "app/editor/Editor.hpp"
#include "app/editor/WidgetIds.hpp"
#include "engine/assets/FontAsset.hpp"
#include "engine/assets/Overlay.hpp"
#include "engine/assets/TextureAsset.hpp"
#include "engine/core/Format.hpp"
#include "engine/window/Window.hpp"

namespace fumenta {

void Editor::draw() const
{
    // The hidden chart has no note count either: the header editor is open.
    if (!editingEnabled)
    {
        return;
    }
    const ChartArt art{sorv::TextureAsset(u"notes"), sorv::FontAsset(u"editor")};
    ChartView view;
    const sorv::Rect client = sorv::Window::ClientRect();
    view.client = {client.w, client.h};
    view.songSeconds = song.positionSeconds();
    // Read afresh each frame, so the switch needs no entry among the panel events.
    view.showInfo = mainPanel.getToggleSwitch(WidgetId::ShowInfo).isOn();
    draw(art, view);
    sorv::OverlayPrintLine(u"Notes:" + sorv::Format(static_cast<sorv::uint32>(layout.noteList.size())));
}

} // namespace fumenta
