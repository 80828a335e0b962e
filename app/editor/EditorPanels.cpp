/*
 * Fills the editor's two panels, one with the chart's header fields and one with the tools, and
 * puts both in the same place at the window's right edge. Opening and closing the header editor
 * swaps which of them is shown. Widgets that matter later are added under an id, by which the
 * update step and the commands find them to test clicks, read input and rewrite texts.
 */
#include "app/editor/Editor.hpp"

#include "app/editor/GUITextureButton.hpp"
#include "app/editor/HeaderFields.hpp"
#include "app/editor/WidgetIds.hpp"
#include "engine/assets/TextureAsset.hpp"
#include "engine/gui/GUIButton.hpp"
#include "engine/gui/GUIHorizontalLine.hpp"
#include "engine/gui/GUISlider.hpp"
#include "engine/gui/GUIText.hpp"
#include "engine/gui/GUITextField.hpp"
#include "engine/gui/GUIToggleSwitch.hpp"
#include "engine/window/Window.hpp"

namespace fumenta {

using sorv::GUIButton;
using sorv::GUIHorizontalLine;
using sorv::GUISlider;
using sorv::GUIText;
using sorv::GUITextField;
using sorv::GUIToggleSwitch;
using sorv::String;
using sorv::WidgetAppearance;

namespace {

constexpr sorv::int32 PanelWidth = 400;

WidgetAppearance WithWidth(sorv::int32 width)
{
    WidgetAppearance appearance;
    appearance.width = width;
    return appearance;
}

// Without a title or round corners, fixed to the window's right edge.
void PlacePanel(const sorv::GUI& panel, sorv::int32 clientWidth)
{
    sorv::GUIAppearance& appearance = panel.appearance();
    appearance.hasTitle = false;
    appearance.cornerRadius = 0.0;
    appearance.width = PanelWidth;
    panel.setPos(clientWidth - PanelWidth, 0);
}

// One row per entry of HeaderFields(), the table that openHeaderEditor, applyHeader and
// headerTyped also walk, so the ids agree.
void BuildHeaderPanel(const sorv::GUI& panel)
{
    // Label and field take 120 + 230 = 350 of the panel's 400, which leaves 50 for margins.
    const WidgetAppearance label = WithWidth(120);
    const WidgetAppearance field = WithWidth(230);
    const WidgetAppearance plain;
    for (const HeaderField& header : HeaderFields())
    {
        panel.add(GUIText::make(header.label, label));
        panel.addAndBreakRow(header.id, GUITextField::make({}, field));
    }
    panel.add(GUIHorizontalLine::make(plain));
    panel.add(WidgetId::HeaderCancel, GUIButton::make(u"キャンセル", plain));
    panel.addAndBreakRow(WidgetId::HeaderSave, GUIButton::make(u"保存", plain));
    // Set on the added button alone, because `plain` also serves the line and the save button.
    panel.getButton(WidgetId::HeaderCancel).appearance.margin.left = 130;
}

// Widgets share a row until addAndBreakRow ends it.
void BuildToolPanel(const sorv::GUI& panel)
{
    const WidgetAppearance plain;
    const WidgetAppearance label = WithWidth(100);
    const WidgetAppearance field = WithWidth(70);
    const auto heading = [&](const char16_t* text) { panel.addAndBreakRow(GUIText::make(text, plain)); };
    const auto line = [&] { panel.add(GUIHorizontalLine::make(plain)); };

    heading(u"[ファイル]");
    panel.add(WidgetId::NewFile, GUIButton::make(u"新規作成", plain));
    panel.add(WidgetId::OpenFile, GUIButton::make(u"開く", plain));
    panel.addAndBreakRow(WidgetId::SaveFile, GUIButton::make(u"上書き保存", plain));
    panel.add(WidgetId::SaveFileAs, GUIButton::make(u"名前を付けて保存", plain));
    panel.addAndBreakRow(WidgetId::EditHeader, GUIButton::make(u"ヘッダー編集", plain));
    panel.addAndBreakRow(WidgetId::RunSimulator, GUIButton::make(u"シミュレーターで再生", plain));
    line();

    heading(u"[グリッド]");
    panel.add(GUIText::make(u"ズーム", label));
    // ZoomByWheel relies on this range to bound the zoom: a step down from 0.2 stays at 0.2. The
    // start of 1.0 matches the "100%" beside it.
    panel.add(WidgetId::Zoom, GUISlider::make(0.2, 5.0, 1.0, plain));
    panel.addAndBreakRow(WidgetId::ZoomRatio, GUIText::make(u"100%", plain));
    panel.add(GUIText::make(u"分割数", label));
    panel.add(WidgetId::DivisionDown, GUIButton::make(u"<", plain));
    // A fixed text that must agree with the editor's starting division, since divisionUp and
    // divisionDown rewrite it only when they change the index. The channel's "0" below is bound to
    // `channel` likewise.
    panel.add(WidgetId::Division, GUIText::make(u"8", plain));
    panel.addAndBreakRow(WidgetId::DivisionUp, GUIButton::make(u">", plain));
    panel.add(GUIText::make(u"情報を表示する", label));
    panel.addAndBreakRow(WidgetId::ShowInfo, GUIToggleSwitch::make(String(), String(), plain));
    line();

    heading(u"[ノート]");
    panel.add(GUIText::make(u"チャンネル", label));
    panel.add(WidgetId::ChannelDown, GUIButton::make(u"-", plain));
    panel.add(WidgetId::Channel, GUIText::make(u"0", plain));
    panel.addAndBreakRow(WidgetId::ChannelUp, GUIButton::make(u"+", plain));
    line();

    heading(u"[拡張ノート]");
    panel.add(GUIText::make(u"テンポ変更", label));
    panel.addAndBreakRow(WidgetId::Tempo, GUITextField::make({}, field));
    // Read as text at each chart click, so the field starts with a usable tempo.
    panel.getTextField(WidgetId::Tempo).setText(u"120");
    line();

    heading(u"[小節]");
    panel.add(WidgetId::AddMeasure, GUIButton::make(u"挿入", plain));
    panel.addAndBreakRow(WidgetId::RemoveMeasure, GUIButton::make(u"削除", plain));
    panel.add(GUIText::make(u"拍子変更", label));
    panel.add(WidgetId::MeasureRhythm, GUITextField::make({}, field));
    panel.getTextField(WidgetId::MeasureRhythm).setText(u"4/4");
    panel.add(WidgetId::SetRhythm, GUIButton::make(u"変更", plain));
    panel.addAndBreakRow(WidgetId::RemoveRhythm, GUIButton::make(u"削除", plain));
    line();

    // Not a GUIButton: its click is read through GetTextureButton instead of getButton.
    panel.add(WidgetId::PlayMusic, GUITextureButton::make(sorv::TextureAsset(u"icons").region(0, 0, 32, 32), plain));
    panel.add(WidgetId::MusicTime, GUIText::make(u"00:00 / 00:00", plain));
    // Runs from 0 to 1 whatever the song's length, so seekMusic is not handed seconds.
    panel.addAndBreakRow(WidgetId::SeekMusic, GUISlider::make(200, 0.0, 1.0, 0.0, plain));
    panel.getText(WidgetId::MusicTime).appearance.margin.top = 10;
    panel.getSlider(WidgetId::SeekMusic).appearance.margin.top = 8;
}

} // namespace

void Editor::buildPanels()
{
    BuildHeaderPanel(headerPanel);
    BuildToolPanel(mainPanel);
    // Read once: the panels stay where they are when the window is resized.
    const sorv::int32 clientWidth = sorv::Window::ClientRect().w;
    // A client 1280 wide puts both panels at x = 880.
    PlacePanel(headerPanel, clientWidth);
    PlacePanel(mainPanel, clientWidth);
    // The panels would overlap if both were shown.
    headerPanel.show(false);
}

} // namespace fumenta
