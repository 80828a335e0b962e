// The editor's two panels as its constructor builds them: every widget in
// order with its id, label, first value and box, the row breaks, the panel
// settings, and that every widget fits its panel with the built-in fonts,
// also when they cannot be installed.
#include "app/editor/GUITextureButton.hpp"
#include "app/editor/WidgetIds.hpp"
#include "engine/gui/GUIButton.hpp"
#include "engine/gui/GUIHorizontalLine.hpp"
#include "engine/gui/GUILayout.hpp"
#include "engine/gui/GUINewLine.hpp"
#include "engine/gui/GUISlider.hpp"
#include "engine/gui/GUIText.hpp"
#include "engine/gui/GUITextField.hpp"
#include "engine/gui/GUIToggleSwitch.hpp"
#include "tests/editor/PanelEngine.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using namespace sorv;
namespace WidgetId = fumenta::WidgetId;

namespace {

// A widget flattened to plain strings, so that a whole panel can be compared with a written list.
// The defaulted equality compares every field, and a field that does not apply to a widget type
// stays empty in both the actual and the expected row.
struct Row
{
    std::string type;
    std::string id;
    std::string label;
    std::string value;
    // What differs from the default appearance.
    std::string box;

    friend bool operator==(const Row&, const Row&) = default;
    // GoogleTest uses this operator to print a row when a comparison fails; without it the message
    // would show only raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Row& r)
    {
        return out << "{" << r.type << ", " << r.id << ", " << r.label << ", " << r.value << ", " << r.box << "}";
    }
};

// Turns a number into its shortest decimal text, so that expected values can be written by hand.
// std::to_string gives six decimals: 0.2 becomes "0.200000" and then "0.2", while 5 becomes
// "5.000000", then "5." and at last "5". The point stops the stripping, so the zero of 10
// survives. Anything past the sixth decimal is lost.
std::string Number(double v)
{
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
    {
        text.pop_back();
    }
    return text;
}

// Lists only what departs from the defaults, in a fixed order: width, then the margins top, right,
// bottom and left, then padding. A left margin of 130 with the rest untouched gives "margin left
// 130", and a wholly default appearance gives an empty string. Expected rows must keep this order,
// since the result is compared as text.
std::string BoxOf(const WidgetAppearance& a)
{
    std::string box;
    const auto add = [&](const std::string& part) { box += (box.empty() ? "" : ", ") + part; };
    if (a.width.hasValue())
    {
        add("width " + std::to_string(a.width.value()));
    }
    const std::pair<const char*, int32> margins[] = {
        {"top", a.margin.top}, {"right", a.margin.right}, {"bottom", a.margin.bottom}, {"left", a.margin.left}};
    for (const auto& [side, value] : margins)
    {
        // 5 counts as the default margin here. If the default of WidgetAppearance changes, this
        // number has to follow, or every row gains four margin entries.
        if (value != 5)
        {
            add(std::string("margin ") + side + " " + std::to_string(value));
        }
    }
    // Only the fact that the padding differs is recorded, not its edges.
    if (a.padding != BoxEdges{})
    {
        add("padding");
    }
    return box;
}

// The face as (x, y, w, h) in the pixels of its texture.
std::string FaceOf(const TextureSlice& face)
{
    // The slice holds its left and top as fractions of the texture but its width and height in
    // pixels, so only the first two are scaled. On a texture 64 pixels wide, a uvLeft of 0.5 gives
    // 32.
    const Size size = face.texture.size();
    return Number(face.uvLeft * size.x) + "," + Number(face.uvTop * size.y) + "," + Number(face.width) + "," +
           Number(face.height);
}

// Fills the fields common to all widgets first, then tries the known types in turn for the label
// and value. A type that matches none of the casts, such as a row break or a horizontal line,
// keeps both empty. A new widget type needs a branch here before the tests can notice its
// contents.
Row Describe(const WidgetEntry& entry)
{
    Row row{ToUTF8(entry.widget->typeName()), ToUTF8(entry.name), "", "", BoxOf(entry.widget->appearance)};
    const IWidget* w = entry.widget.get();
    if (const auto* text = dynamic_cast<const GUIText*>(w))
    {
        row.label = ToUTF8(text->text);
    }
    else if (const auto* button = dynamic_cast<const GUIButton*>(w))
    {
        row.label = ToUTF8(button->label);
    }
    else if (const auto* slider = dynamic_cast<const GUISlider*>(w))
    {
        // Reads as range, current value and track length, for example "0.2..5 = 1, length 200".
        row.value = Number(slider->min) + ".." + Number(slider->max) + " = " + Number(slider->value()) + ", length " +
                    std::to_string(slider->length);
    }
    else if (const auto* field = dynamic_cast<const GUITextField*>(w))
    {
        // The suffix marks a field that has its chars set. The expected rows below carry no such
        // suffix, so a text field that gained one would fail the comparison.
        row.value = ToUTF8(field->text) + (field->chars.hasValue() ? ", chars" : "");
    }
    else if (const auto* toggle = dynamic_cast<const GUIToggleSwitch*>(w))
    {
        row.label = ToUTF8(toggle->labelOff) + "|" + ToUTF8(toggle->labelOn);
        row.value = toggle->on ? "on" : "off";
    }
    else if (const auto* face = dynamic_cast<const fumenta::GUITextureButton*>(w))
    {
        row.value = FaceOf(face->region) + (face->enabled ? "" : ", disabled");
    }
    return row;
}

// Keeps the order of the GUI's own widget list, with row breaks and lines as entries of their own.
// A moved line break therefore fails the test just as a moved button does.
std::vector<Row> Inventory(const GUIData& gui)
{
    std::vector<Row> rows;
    for (const WidgetEntry& entry : gui.widgets)
    {
        rows.push_back(Describe(entry));
    }
    return rows;
}

// The empty last field is a claim too: no width set, all margins at 5 and default padding.
const Row Break{"NewLine", "", "", "", ""};
const Row Line{"HorizontalLine", "", "", "", ""};

// The defaults suit a plain caption. A text that the editor changes later, such as the division or
// the channel number, is given its id as well.
Row Text(const char* label, const char* id = "", const char* box = "")
{
    return {"Text", id, label, "", box};
}
Row Button(const char* id, const char* label, const char* box = "")
{
    return {"Button", id, label, "", box};
}

// The size check does not stop the test, so the common part is still compared and the first
// differing entry shows where a widget was added or lost. After one insertion every later index is
// shifted, so read the first mismatch and not the last.
void ExpectRows(const std::vector<Row>& actual, const std::vector<Row>& expected, const char* panel)
{
    EXPECT_EQ(actual.size(), expected.size()) << panel;
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
    {
        EXPECT_EQ(actual[i], expected[i]) << panel << ", entry " << i;
    }
}

// Each test gets a new fixture and so an engine and editor of its own. The assertion in SetUp is
// fatal: when the engine does not start, GoogleTest skips the test body, which would otherwise
// dereference an editor that was never made.
class PanelTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_engine.start()); }

    fumenta::Editor& editor() { return *m_engine.editor; }

    sorv::test::PanelEngine m_engine;
};

// Spells out both panels in full. Adding, moving or relabelling a widget in the editor's
// constructor means changing the matching list here.
TEST_F(PanelTest, ThePanelsHoldEveryWidgetInOrderWithItsIdLabelAndFirstValue)
{
    std::vector<Row> header;
    const char* fields[][2] = {
        {"Title", "title"},
        {"Lyricist", "lyricist"},
        {"Composer", "composer"},
        {"Mapper", "mapper"},
        {"Background", "background"},
        {"Song", "song"},
        {"Lyrics", "lyrics"},
        {"Bpm", "bpm"},
        {"Offset", "offset"},
        {"SongOffset", "song-offset"},
        {"MovieOffset", "movie-offset"},
        {"Difficulty", "difficulty"},
        {"Level", "level"},
        {"SongVolume", "song-volume"},
        {"SEVolume", "se-volume"},
        {"Attribute", "attribute"},
        {"Brightness", "brightness"},
    };
    // Each field takes three rows: a caption without an id, the text field that carries the id,
    // and a break. The 17 fields thus give 51 rows, and the line, the two buttons and the last
    // break bring the header panel to 55.
    for (const auto& [label, id] : fields)
    {
        header.push_back(Text(label, "", "width 120"));
        header.push_back({"TextField", id, "", "", "width 230"});
        header.push_back(Break);
    }
    header.push_back(Line);
    header.push_back(Button("cancel", "キャンセル", "margin left 130"));
    header.push_back(Button("save", "保存"));
    header.push_back(Break);
    ExpectRows(Inventory(m_engine.headerData()), header, "header panel");

    // The zoom slider's length follows the height of the default font, so it is computed and not
    // written as a number. A height of 20 would give 100. The seek slider further down has a fixed
    // length of 200.
    const std::string zoomLength = std::to_string(5 * GUI::DefaultFont().height());
    const std::vector<Row> tool = {
        Text("[ファイル]"),
        Break,
        Button("new-file", "新規作成"),
        Button("open-file", "開く"),
        Button("save-file", "上書き保存"),
        Break,
        Button("saveas-file", "名前を付けて保存"),
        Button("edit-header", "ヘッダー編集"),
        Break,
        Button("run-simulator", "シミュレーターで再生"),
        Break,
        Line,
        Text("[グリッド]"),
        Break,
        Text("ズーム", "", "width 100"),
        {"Slider", "zoom", "", "0.2..5 = 1, length " + zoomLength, ""},
        Text("100%", "zoom-ratio"),
        Break,
        Text("分割数", "", "width 100"),
        Button("division-down", "<"),
        Text("8", "division"),
        Button("division-up", ">"),
        Break,
        Text("情報を表示する", "", "width 100"),
        {"ToggleSwitch", "show-info", "|", "off", ""},
        Break,
        Line,
        Text("[ノート]"),
        Break,
        Text("チャンネル", "", "width 100"),
        Button("channel-down", "-"),
        Text("0", "channel"),
        Button("channel-up", "+"),
        Break,
        Line,
        Text("[拡張ノート]"),
        Break,
        Text("テンポ変更", "", "width 100"),
        {"TextField", "tempo", "", "120", "width 70"},
        Break,
        Line,
        Text("[小節]"),
        Break,
        Button("add-measure", "挿入"),
        Button("remove-measure", "削除"),
        Break,
        Text("拍子変更", "", "width 100"),
        {"TextField", "measure-rhythm", "", "4/4", "width 70"},
        Button("set-rhythm", "変更"),
        Button("remove-rhythm", "削除"),
        Break,
        Line,
        {"TextureButton", "play-music", "", "0,0,32,32", ""},
        Text("00:00 / 00:00", "music-time", "margin top 10"),
        {"Slider", "seek-music", "", "0..1 = 0, length 200", "margin top 8"},
        Break,
    };
    ExpectRows(Inventory(m_engine.toolData()), tool, "tool panel");

    // The inventory holds only the pixel box of the face, which would look the same on another
    // texture of that size. The texture's identity is therefore compared separately.
    const auto face = fumenta::GetTextureButton(editor().mainPanel, WidgetId::PlayMusic);
    EXPECT_EQ(face.widget->region.texture.id(), TextureAsset(u"icons").id()) << "the face is of the icons";
}

// Covers the ways a lookup can miss: an id in the wrong case, a caption's visible text used as an
// id, the right id with the wrong widget type, and an id that belongs to the other panel. The hits
// in between show that the same lookup works when both parts match.
TEST_F(PanelTest, LookupsGoByTheExactIdAndType)
{
    EXPECT_EQ(editor().headerPanel.findWidget(GUITextField::TypeName(), u"Title"), nullptr);
    EXPECT_EQ(editor().headerPanel.findWidget(GUIText::TypeName(), u"Title"), nullptr) << "the label has no id";
    EXPECT_NE(editor().headerPanel.findWidget(GUITextField::TypeName(), u"title"), nullptr);
    EXPECT_EQ(editor().mainPanel.findWidget(GUIButton::TypeName(), WidgetId::Zoom), nullptr);
    EXPECT_NE(editor().mainPanel.findWidget(GUISlider::TypeName(), WidgetId::Zoom), nullptr);
    EXPECT_EQ(editor().headerPanel.findWidget(GUIButton::TypeName(), WidgetId::AddMeasure), nullptr)
        << "each panel holds its own widgets";
}

// Both panels are 400 wide in a window of 1024, so their left edge is at 1024 - 400 = 624. They
// share that place, and this is why only one of them may be shown and enabled at a time.
TEST_F(PanelTest, BothPanelsSitAtTheRightEdgeAndOnlyTheToolPanelShows)
{
    ASSERT_TRUE(m_engine.frame());
    for (const GUI* panel : {&editor().mainPanel, &editor().headerPanel})
    {
        const GUIAppearance& a = panel->appearance();
        EXPECT_EQ(panel->position(), (Point{624, 0}));
        EXPECT_EQ(panel->rect().w, 400);
        EXPECT_FALSE(a.hasTitle);
        EXPECT_EQ(a.cornerRadius, 0.0);
        // Comparing with a freshly made appearance checks that the editor left these settings
        // alone, whatever their values are.
        const GUIAppearance defaults;
        EXPECT_EQ(a.orderKey, defaults.orderKey);
        EXPECT_EQ(a.movable, defaults.movable);
        EXPECT_EQ(a.background, defaults.background);
        EXPECT_EQ(a.frame, defaults.frame);
    }
    EXPECT_TRUE(editor().mainPanel.appearance().shown);
    EXPECT_TRUE(editor().mainPanel.appearance().enabled);
    EXPECT_FALSE(editor().headerPanel.appearance().shown);
    EXPECT_FALSE(editor().headerPanel.appearance().enabled) << "a hidden panel's widgets do not react";
}

// Text widths depend on the font, so a longer label or another face can push a widget out of its
// panel. The hidden header panel is checked as well.
TEST_F(PanelTest, EveryWidgetLiesInsideItsPanelWithTheBuiltInFonts)
{
    ASSERT_TRUE(m_engine.frame());
    for (GUIData* gui : {&m_engine.toolData(), &m_engine.headerData()})
    {
        const Rect panel = GUIRect(*gui);
        // The sides and the top are measured against the content area, but the bottom against the
        // panel's full rectangle.
        const Point origin = ContentOrigin(*gui);
        const Size area = WidgetArea(*gui);
        EXPECT_EQ(panel.w, 400);
        for (const WidgetEntry& entry : gui->widgets)
        {
            const Point p = ContextOf(*gui, entry).position;
            const Size s = entry.widget->size();
            // Gives the x positions relative to the content origin, so a failure shows directly
            // how far the widget overshoots the area's width.
            const std::string what = ToUTF8(entry.widget->typeName()) + " " + ToUTF8(entry.name) + " at x " +
                                     std::to_string(p.x - origin.x) + ", right edge " +
                                     std::to_string(p.x - origin.x + s.x) + " of " + std::to_string(area.x);
            EXPECT_GE(p.x, origin.x) << what;
            EXPECT_GE(p.y, origin.y) << what;
            EXPECT_LE(p.x + s.x, origin.x + area.x) << what;
            EXPECT_LE(p.y + s.y, panel.y + panel.h) << what;
        }
    }
}

// Every widget of both panels: type, name, place and size.
std::vector<std::string> Placement(sorv::test::PanelEngine& engine)
{
    // Tool panel first, then header panel, each in widget order. Because the order is fixed, the
    // lists of two engines can be compared entry by entry.
    std::vector<std::string> placed;
    for (GUIData* gui : {&engine.toolData(), &engine.headerData()})
    {
        for (const WidgetEntry& entry : gui->widgets)
        {
            const Point p = ContextOf(*gui, entry).position;
            const Size s = entry.widget->size();
            placed.push_back(ToUTF8(entry.widget->typeName()) + " " + ToUTF8(entry.name) + " at " +
                             std::to_string(p.x) + "," + std::to_string(p.y) + " size " + std::to_string(s.x) + "x" +
                             std::to_string(s.y));
        }
    }
    return placed;
}

// The log's lines that name a family used in place of the one asked for.
std::vector<std::string> Substitutions(const sorv::test::LogCapture& log)
{
    std::vector<std::string> lines;
    for (const auto& line : log.lines())
    {
        const std::string text = ToUTF8(line.text);
        // Matches on the wording of the message, so a change to that text in the font component
        // would leave this list empty without failing anything by itself.
        if (text.find("を使います") != std::string::npos)
        {
            lines.push_back(text);
        }
    }
    return lines;
}

// A start whose data folder cannot be made (a file stands where it goes, which
// stops root as well) still has the built-in faces, so the panels are laid
// out as with a writable one, and the log says why the folder failed.
TEST(PanelFontsTest, AnUnwritableDataFolderLeavesThePanelsAsAWritableOne)
{
    std::vector<std::string> writable;
    std::vector<std::string> writableSubstitutions;
    {
        // This block ends the first engine before the data folder is replaced and the second one
        // starts. The results are plain strings, so they outlive it.
        sorv::test::PanelEngine engine;
        ASSERT_TRUE(engine.start());
        ASSERT_TRUE(engine.frame());
        writable = Placement(engine);
        writableSubstitutions = Substitutions(engine.test.log);
    }
    const std::filesystem::path engineFolder = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Sorvant";
    // The folder has to go first, because a file cannot be written where a directory stands.
    std::filesystem::remove_all(engineFolder);
    sorv::test::WriteFileBytes(engineFolder, "");
    // Removes the blocking file on every way out, a failed assertion included, so that later tests
    // can make the folder again. It is declared before the second engine and so destroyed after
    // it, which keeps the file in place for that engine's whole life.
    struct Restore
    {
        std::filesystem::path file;
        ~Restore() { std::filesystem::remove(file); }
    } restore{engineFolder};

    sorv::test::PanelEngine engine;
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(engine.frame());
    // Equal positions and sizes mean that text measures the same with both engines, so the faces
    // read from memory stand in fully for the installed ones.
    EXPECT_EQ(Placement(engine), writable);
    const sorv::test::LogCapture& log = engine.test.log;
    // The failed folder must not make any further font family fall back to another.
    EXPECT_EQ(Substitutions(log), writableSubstitutions);
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             u"フォント umeplus-p-gothic: インストールできないため、メモリから読み込みました。"));
    // Creating something below a plain file fails with ENOTDIR. The expected reason is taken from
    // the same error category and not typed in, so it follows the wording of the system's library.
    EXPECT_TRUE(log.contains(LogLevel::Fail, u"の作成に失敗しました。ディレクトリ名に不正な文字が使われています。 (" +
                                                 FromUTF8(std::generic_category().message(ENOTDIR)) + u")"));
}

} // namespace
