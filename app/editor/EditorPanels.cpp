#include "app/editor/Editor.hpp"

#include "app/editor/GUITextureButton.hpp"
#include "app/editor/HeaderFields.hpp"
#include "engine/gui/GUIButton.hpp"
#include "engine/gui/GUIHorizontalLine.hpp"
#include "engine/gui/GUISlider.hpp"
#include "engine/gui/GUIText.hpp"
#include "engine/gui/GUITextField.hpp"
#include "engine/gui/GUIToggleSwitch.hpp"
#include "engine/assets/TextureAsset.hpp"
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

void BuildHeaderPanel(const sorv::GUI& panel)
{
    const WidgetAppearance label = WithWidth(120);
    const WidgetAppearance field = WithWidth(230);
    const WidgetAppearance plain;
    for (const HeaderField& header : HeaderFields())
    {
        panel.add(GUIText::make(header.label, label));
        panel.addAndBreakRow(header.id, GUITextField::make({}, field));
    }
    panel.add(GUIHorizontalLine::make(plain));
    panel.add(u"cancel", GUIButton::make(u"キャンセル", plain));
    panel.addAndBreakRow(u"save", GUIButton::make(u"保存", plain));
    panel.getButton(u"cancel").appearance.margin.left = 130;
}

void BuildToolPanel(const sorv::GUI& panel)
{
    const WidgetAppearance plain;
    const WidgetAppearance label = WithWidth(100);
    const WidgetAppearance field = WithWidth(70);
    const auto heading = [&](const char16_t* text) { panel.addAndBreakRow(GUIText::make(text, plain)); };
    const auto line = [&] { panel.add(GUIHorizontalLine::make(plain)); };

    heading(u"[ファイル]");
    panel.add(u"new-file", GUIButton::make(u"新規作成", plain));
    panel.add(u"open-file", GUIButton::make(u"開く", plain));
    panel.addAndBreakRow(u"save-file", GUIButton::make(u"上書き保存", plain));
    panel.add(u"saveas-file", GUIButton::make(u"名前を付けて保存", plain));
    panel.addAndBreakRow(u"edit-header", GUIButton::make(u"ヘッダー編集", plain));
    panel.addAndBreakRow(u"run-simulator", GUIButton::make(u"シミュレーターで再生", plain));
    line();

    heading(u"[グリッド]");
    panel.add(GUIText::make(u"ズーム", label));
    panel.add(u"zoom", GUISlider::make(0.2, 5.0, 1.0, plain));
    panel.addAndBreakRow(u"zoom-ratio", GUIText::make(u"100%", plain));
    panel.add(GUIText::make(u"分割数", label));
    panel.add(u"division-down", GUIButton::make(u"<", plain));
    panel.add(u"division", GUIText::make(u"8", plain));
    panel.addAndBreakRow(u"division-up", GUIButton::make(u">", plain));
    panel.add(GUIText::make(u"情報を表示する", label));
    panel.addAndBreakRow(u"show-info", GUIToggleSwitch::make(String(), String(), plain));
    line();

    heading(u"[ノート]");
    panel.add(GUIText::make(u"チャンネル", label));
    panel.add(u"channel-down", GUIButton::make(u"-", plain));
    panel.add(u"channel", GUIText::make(u"0", plain));
    panel.addAndBreakRow(u"channel-up", GUIButton::make(u"+", plain));
    line();

    heading(u"[拡張ノート]");
    panel.add(GUIText::make(u"テンポ変更", label));
    panel.addAndBreakRow(u"tempo", GUITextField::make({}, field));
    panel.getTextField(u"tempo").setText(u"120");
    line();

    heading(u"[小節]");
    panel.add(u"add-measure", GUIButton::make(u"挿入", plain));
    panel.addAndBreakRow(u"remove-measure", GUIButton::make(u"削除", plain));
    panel.add(GUIText::make(u"拍子変更", label));
    panel.add(u"measure-rhythm", GUITextField::make({}, field));
    panel.getTextField(u"measure-rhythm").setText(u"4/4");
    panel.add(u"set-rhythm", GUIButton::make(u"変更", plain));
    panel.addAndBreakRow(u"remove-rhythm", GUIButton::make(u"削除", plain));
    line();

    panel.add(u"play-music", GUITextureButton::make(sorv::TextureAsset(u"icons").region(0, 0, 32, 32), plain));
    panel.add(u"music-time", GUIText::make(u"00:00 / 00:00", plain));
    panel.addAndBreakRow(u"seek-music", GUISlider::make(200, 0.0, 1.0, 0.0, plain));
    panel.getText(u"music-time").appearance.margin.top = 10;
    panel.getSlider(u"seek-music").appearance.margin.top = 8;
}

} // namespace

void Editor::buildPanels()
{
    BuildHeaderPanel(headerPanel);
    BuildToolPanel(mainPanel);
    // Read once: the panels stay where they are when the window is resized.
    const sorv::int32 clientWidth = sorv::Window::ClientRect().w;
    PlacePanel(headerPanel, clientWidth);
    PlacePanel(mainPanel, clientWidth);
    headerPanel.show(false);
}

} // namespace fumenta
