#include "app/editor/Editor.hpp"

#include "app/editor/EditorMessageBox.hpp"
#include "app/editor/GUITextureButton.hpp"
#include "app/editor/MeasureFit.hpp"
#include "app/editor/WidgetIds.hpp"
#include "engine/window/Input.hpp"
#include "engine/window/Key.hpp"
#include "engine/window/KeyCodes.hpp"
#include "engine/window/Mouse.hpp"
#include "engine/window/Window.hpp"

#include <algorithm>
#include <functional>

namespace fumenta {

namespace {

// Seconds one wheel step seeks, and zoom one step with Shift changes.
constexpr double WheelSeekSeconds = 0.1;
constexpr double WheelZoomStep = 0.05;

// The panel events in the order they are tested: only the first that fired
// in a frame runs its command, the others of that frame are dropped.
bool RunFirstPanelEvent(Editor& e)
{
    const sorv::GUI& tool = e.mainPanel;
    const sorv::GUI& header = e.headerPanel;
    const auto clicked = [](const sorv::GUI& panel, const char16_t* id)
    { return [&panel, id] { return panel.getButton(id).wasClicked(); }; };
    const struct
    {
        std::function<bool()> fired;
        std::function<void()> command;
    } events[] = {
        {[&] { return tool.getSlider(WidgetId::Zoom).hasChanged(); }, [&] { e.onZoomChanged(); }},
        {clicked(tool, WidgetId::AddMeasure), [&] { e.addMeasure(); }},
        {clicked(tool, WidgetId::RemoveMeasure), [&] { e.removeMeasure(); }},
        {clicked(tool, WidgetId::SetRhythm), [&] { e.setRhythm(); }},
        {clicked(tool, WidgetId::RemoveRhythm), [&] { e.removeRhythm(); }},
        {clicked(tool, WidgetId::ChannelUp), [&] { e.channelUp(); }},
        {clicked(tool, WidgetId::ChannelDown), [&] { e.channelDown(); }},
        {clicked(tool, WidgetId::DivisionUp), [&] { e.divisionUp(); }},
        {clicked(tool, WidgetId::DivisionDown), [&] { e.divisionDown(); }},
        {[&] { return GetTextureButton(tool, WidgetId::PlayMusic).widget->clicked; }, [&] { e.togglePlayback(); }},
        {[&] { return tool.getSlider(WidgetId::SeekMusic).hasChanged(); },
         [&] { e.seekMusic(tool.getSlider(WidgetId::SeekMusic).value()); }},
        {clicked(tool, WidgetId::NewFile), [&] { e.newFile(); }},
        {clicked(tool, WidgetId::OpenFile), [&] { e.openFile(); }},
        {clicked(tool, WidgetId::SaveFile), [&] { e.saveFile(); }},
        {clicked(tool, WidgetId::SaveFileAs), [&] { e.saveFileAs(); }},
        {clicked(tool, WidgetId::EditHeader), [&] { e.openHeaderEditor(); }},
        {clicked(tool, WidgetId::RunSimulator), [&] { e.runSimulator(); }},
        {clicked(header, WidgetId::HeaderCancel), [&] { e.closeHeaderEditor(); }},
        {clicked(header, WidgetId::HeaderSave), [&] { e.applyHeader(); }},
    };
    for (const auto& event : events)
    {
        if (event.fired())
        {
            event.command();
            return true;
        }
    }
    return false;
}

// A paused song seeks back a tenth of a second per step rolled toward the
// user, within the song; the notes before the new position count as played.
void SeekByWheel(Editor& e, sorv::int32 wheel)
{
    const double length = e.song.lengthSeconds();
    const double target = std::clamp(e.song.positionSeconds() - wheel * WheelSeekSeconds, 0.0, std::max(length, 0.0));
    e.song.setPositionSeconds(target);
    e.markPlayedBefore(target);
}

void ZoomByWheel(Editor& e, sorv::int32 wheel)
{
    const sorv::GUISliderRef slider = e.mainPanel.getSlider(WidgetId::Zoom);
    // The slider keeps the value within its range.
    slider.setValue(slider.value() - wheel * WheelZoomStep);
    e.onZoomChanged();
}

// The single-key shortcuts, tested in this order: only the first that went
// down acts. They do not look at the text focus, as typing into a field
// counts as keys too.
void RunFirstShortcut(Editor& e)
{
    if (sorv::KeyA.wentDown())
    {
        e.channelDown();
    }
    else if (sorv::KeyD.wentDown())
    {
        e.channelUp();
    }
    else if (sorv::KeyW.wentDown())
    {
        e.divisionUp();
    }
    else if (sorv::KeyS.wentDown() && !sorv::KeyControl.isHeld())
    {
        e.divisionDown();
    }
    else if (sorv::KeySpace.wentDown())
    {
        e.togglePlayback();
    }
    else if (sorv::KeyF5.wentDown())
    {
        e.runSimulator();
    }
}

void EditChartByMouse(Editor& e)
{
    const ChartClick click = ReadChartClick(sorv::Input::Keyboard(), sorv::Mouse::GetTransform());
    if (!click.anyButton())
    {
        return;
    }
    const ChartEdit edit = e.editChart(click, sorv::Window::ClientRect().h, e.song.positionSeconds(),
                                       e.mainPanel.getTextField(WidgetId::Tempo).text());
    const char16_t* refusal = edit == ChartEdit::TempoRefused         ? TempoRefusedText
                              : edit == ChartEdit::TempoPastWholeNote ? TempoPastWholeNoteText
                              : edit == ChartEdit::NoteOffLine        ? NoteOffLineText
                                                                      : nullptr;
    if (refusal)
    {
        e.pauseMusic();
        ShowEditorBox(refusal);
    }
}

} // namespace

void Editor::update()
{
    RunFirstPanelEvent(*this);
    // The header editor holds the keyboard and the chart while it is open.
    if (!editingEnabled)
    {
        return;
    }
    const sorv::int32 wheel = sorv::Mouse::Wheel();
    const bool shift = sorv::KeyShift.isHeld();
    if (wheel != 0 && !shift && !song.isPlaying())
    {
        SeekByWheel(*this, wheel);
    }
    if (wheel != 0 && shift)
    {
        ZoomByWheel(*this, wheel);
    }
    updateTransport();
    RunFirstShortcut(*this);
    if (sorv::KeyControl.isHeld() && sorv::KeyS.wentDown())
    {
        saveFile();
    }
    EditChartByMouse(*this);
    playHitSounds();
}

} // namespace fumenta
