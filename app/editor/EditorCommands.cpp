#include "app/editor/Editor.hpp"

#include "app/editor/EditorMessageBox.hpp"
#include "app/editor/MeasureFit.hpp"
#include "app/editor/RhythmText.hpp"
#include "app/editor/WidgetIds.hpp"
#include "app/editor/ZoomRatioText.hpp"
#include "engine/core/Format.hpp"

#include <functional>
#include <utility>

namespace fumenta {

using sorv::MessageBoxButtons;
using sorv::MessageBoxResult;

namespace {

// A measure holds notes of either kind: playable notes or tempo marks.
bool HoldsNotes(const sorv::Measure& measure)
{
    return !measure.notes.empty();
}

// After a change of the measures or their rhythms: lengths from the
// rhythms, then the layout.
void Remeasure(Editor& editor)
{
    editor.score.updateMeasureLengths();
    editor.relayout();
}

// After a change of the measures' lengths or places: what no longer fits its measure
// goes only once the user says so, at once and in view; any other answer
// has `undo` put the measures back as they were. True when the change
// stands.
bool KeepOnlyWhatFits(Editor& editor, const MisfitSet& before, MeasureChange change, const std::function<void()>& undo)
{
    editor.score.updateMeasureLengths();
    const LeftBehind lost = LeftBehindSince(editor.score, before);
    if (lost.empty())
    {
        return true;
    }
    editor.pauseMusic();
    if (ShowEditorBox(LeftBehindQuestion(lost, change), MessageBoxButtons::YesNo) != MessageBoxResult::Yes)
    {
        undo();
        editor.score.updateMeasureLengths();
        return false;
    }
    RemoveFromChart(editor.score, lost);
    return true;
}

// The selected measure's rhythm, with the lengths it gives.
void ChangeRhythm(Editor& editor, std::shared_ptr<sorv::Rhythm> rhythm)
{
    sorv::Measure& measure = *editor.score.measures[static_cast<std::size_t>(editor.selectedMeasure)];
    const MisfitSet before = MisfitsOf(editor.score);
    std::shared_ptr<sorv::Rhythm> old = std::exchange(measure.rhythm, std::move(rhythm));
    if (KeepOnlyWhatFits(editor, before, MeasureChange::Lengths, [&] { measure.rhythm = std::move(old); }))
    {
        Remeasure(editor);
    }
}

} // namespace

void Editor::onZoomChanged()
{
    zoom = mainPanel.getSlider(WidgetId::Zoom).value();
    mainPanel.getText(WidgetId::ZoomRatio).text = ZoomRatioText(zoom);
    relayout();
}

void Editor::addMeasure()
{
    auto& measures = score.measures;
    if (measures.size() >= static_cast<std::size_t>(sorv::Score::MaxMeasures))
    {
        pauseMusic();
        ShowEditorBox(u"これ以上小節を追加出来ません。");
        return;
    }
    // The new measure takes the selected one's place and stays selected.
    // The later measures' indices grow, and a longer index leaves less of
    // a note line for the slots.
    const MisfitSet before = MisfitsOf(score);
    measures.insert(measures.begin() + selectedMeasure, std::make_shared<sorv::Measure>());
    if (!KeepOnlyWhatFits(*this, before, MeasureChange::Numbers,
                          [&] { measures.erase(measures.begin() + selectedMeasure); }))
    {
        return;
    }
    Remeasure(*this);
}

void Editor::removeMeasure()
{
    auto& measures = score.measures;
    if (measures.size() <= static_cast<std::size_t>(minMeasures))
    {
        pauseMusic();
        ShowEditorBox(u"小節を全て削除することは出来ません。");
        return;
    }
    const auto selected = measures.begin() + selectedMeasure;
    if (HoldsNotes(**selected))
    {
        pauseMusic();
        if (ShowEditorBox(u"ノートが含まれています。小節を削除しますか？", MessageBoxButtons::YesNo) !=
            MessageBoxResult::Yes)
        {
            return;
        }
    }
    // The measures after it may take another length from the rhythms.
    const MisfitSet before = MisfitsOf(score);
    const std::shared_ptr<sorv::Measure> removed = *selected;
    measures.erase(selected);
    if (!KeepOnlyWhatFits(*this, before, MeasureChange::Lengths,
                          [&] { measures.insert(measures.begin() + selectedMeasure, removed); }))
    {
        return;
    }
    if (static_cast<std::size_t>(selectedMeasure) >= measures.size())
    {
        --selectedMeasure;
    }
    Remeasure(*this);
}

void Editor::setRhythm()
{
    const RhythmReading reading = ReadRhythm(mainPanel.getTextField(WidgetId::MeasureRhythm).text());
    if (reading.refusal)
    {
        pauseMusic();
        ShowEditorBox(reading.refusal);
        return;
    }
    ChangeRhythm(*this, std::make_shared<sorv::Rhythm>(reading.numerator, reading.denominator));
}

void Editor::removeRhythm()
{
    ChangeRhythm(*this, nullptr);
}

void Editor::channelUp()
{
    ++channel;
    mainPanel.getText(WidgetId::Channel).text = sorv::Format(channel);
}

void Editor::channelDown()
{
    if (channel == 0)
    {
        return;
    }
    --channel;
    mainPanel.getText(WidgetId::Channel).text = sorv::Format(channel);
}

void Editor::divisionUp()
{
    if (divisionIndex == static_cast<int32>(divisions.size()) - 1)
    {
        return;
    }
    ++divisionIndex;
    mainPanel.getText(WidgetId::Division).text = sorv::Format(division());
}

void Editor::divisionDown()
{
    if (divisionIndex == 0)
    {
        return;
    }
    --divisionIndex;
    mainPanel.getText(WidgetId::Division).text = sorv::Format(division());
}

} // namespace fumenta
