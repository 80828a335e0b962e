// The chart's drawing, checked on what the 2D renderer recorded, in screen
// pixels: the default chart's lanes, grid, labels and marker, notes with
// their links, details and tempo marks, and culling that submits exactly
// what lies in the window.
#include "app/editor/ChartDrawing.hpp"
#include "app/chart/NoteType.hpp"
#include "app/editor/Editor.hpp"
#include "tests/editor/ChartFixtures.hpp"
#include "tests/editor/DrawingEngine.hpp"
#include "tests/editor/ScreenPrimitives.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace fumenta;
using sorv::Color;
using sorv::test::ScreenPrimitive;
namespace NoteType = sorv::NoteType;

namespace {

const Color White(255, 255, 255, 255);
const Color Grey(128, 128, 128, 255);
const Color Green(0, 128, 0, 255);
const Color Red(255, 0, 0, 255);

// A grid line reduced to its centre height and colour. Comparison is exact, so expected heights
// must be given to the half pixel.
struct HorizontalLine
{
    float y;
    Color color;

    friend bool operator==(const HorizontalLine&, const HorizontalLine&) = default;
    friend std::ostream& operator<<(std::ostream& out, const HorizontalLine& line)
    {
        // The channels are cast to int so that a failure prints them as numbers, not as
        // characters.
        return out << line.y << " (" << int(line.color.r) << "," << int(line.color.g) << "," << int(line.color.b)
                   << ")";
    }
};

// Text as drawn: a run of glyph rectangles of one colour on one line.
struct DrawnText
{
    std::size_t glyphs = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    Color color;
};

// Holds an engine, the art and an editor with its default chart. A test changes the editor, calls
// relayout so that positions follow, then calls draw and examines the primitives in the order they
// were drawn.
class ChartDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The assertion leaves SetUp early if the engine did not start, before the texture and
        // font are made.
        ASSERT_TRUE(engine.started);
        art.notes = sorv::Texture(u"/2000", sorv::TextureOption::Unmipped);
        ASSERT_FALSE(art.notes.isEmpty());
        art.font = sorv::Font(16, u"UmePlus P Gothic");
        editor.relayout();
    }

    std::vector<ScreenPrimitive> draw(const ChartView& view = {})
    {
        // A frame's first batch goes behind what earlier frames left in its
        // buffer pair and ends where the pair is full; a frame that spilled
        // over leaves the pair full, so the same frame drawn again starts
        // the pair afresh and lies in one batch.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            // Clearing before each attempt keeps the first attempt's shapes out of the second.
            // After two attempts the result is read whatever the batch count.
            sorv::SorvantEngine::GetRenderer2D()->reset();
            DrawChart(editor, art, view);
            if (engine.renderer().batch().batchCount() == 1)
            {
                break;
            }
        }
        return sorv::test::ScreenPrimitives(engine.renderer());
    }

    // The 1-pixel horizontal lines across the lanes inside the window.
    static std::vector<HorizontalLine> gridLines(const std::vector<ScreenPrimitive>& drawn)
    {
        std::vector<HorizontalLine> lines;
        for (const ScreenPrimitive& p : drawn)
        {
            // Heights are compared exactly, which works because the edges lie on half pixels.
            // Lines centred outside the window are skipped.
            if (!p.textured && p.vertices.size() == 4 && p.bottom() - p.top() == 1.0f && p.centreY() >= 0 &&
                p.centreY() <= 768)
            {
                EXPECT_EQ(p.left(), 89.5f);
                EXPECT_EQ(p.right(), 510.5f);
                // Drawing order is kept, so the expected lists also check what is drawn over what.
                lines.push_back({p.centreY(), p.color()});
            }
        }
        return lines;
    }

    // Rebuilds texts from glyph rectangles. The characters cannot be told from these, so tests
    // identify a text by its colour, place and number of glyphs.
    std::vector<DrawnText> texts(const std::vector<ScreenPrimitive>& drawn) const
    {
        std::vector<DrawnText> found;
        for (const ScreenPrimitive& p : drawn)
        {
            if (!p.textured || p.texture == art.notes.id())
            {
                continue;
            }
            // A glyph joins the last text if top and colour match and the gap is under 4 pixels.
            // Only the last text is tried, so the glyphs of one text must be drawn in succession,
            // left to right.
            if (!found.empty() && found.back().top == p.top() && found.back().color == p.color() &&
                p.left() - found.back().right < 4)
            {
                found.back().right = p.right();
                ++found.back().glyphs;
                continue;
            }
            found.push_back({1, p.left(), p.top(), p.right(), p.bottom(), p.color()});
        }
        return found;
    }

    static std::vector<ScreenPrimitive> inWindow(const std::vector<ScreenPrimitive>& drawn)
    {
        std::vector<ScreenPrimitive> shown;
        for (const ScreenPrimitive& p : drawn)
        {
            if (p.meets(0, 0, 1024, 768))
            {
                shown.push_back(p);
            }
        }
        return shown;
    }

    // The engine is declared first so that it is built before the art and destroyed after it.
    sorv::test::DrawingEngine engine;
    ChartArt art;
    Editor editor;
};

TEST_F(ChartDrawingTest, TheDefaultChartDrawsLanesGridJudgementLineAndMarker)
{
    const auto drawn = draw();
    std::vector<std::pair<float, Color>> lanes;
    for (const ScreenPrimitive& p : drawn)
    {
        // One pixel wide and untextured picks out the vertical lane lines. They stand 70 pixels
        // apart and reach half a pixel past the window at both ends.
        if (!p.textured && p.vertices.size() == 4 && p.right() - p.left() == 1.0f)
        {
            EXPECT_EQ(p.top(), -0.5f);
            EXPECT_EQ(p.bottom(), 768.5f);
            lanes.emplace_back(p.centreX(), p.color());
        }
    }
    EXPECT_EQ(lanes, (std::vector<std::pair<float, Color>>{{124.5f, White},
                                                           {194.5f, White},
                                                           {264.5f, White},
                                                           {334.5f, White},
                                                           {404.5f, White},
                                                           {474.5f, Color(50, 50, 50, 255)}}));

    // A 4/4 measure is 320 pixels high and has 8 lines, 40 apart: green at its start, then grey
    // and white in turn, white on the beats. The red judgement line comes last, over the green
    // line at the same height.
    const std::vector<HorizontalLine> expected = {
        {707.5f, Green}, {667.5f, Grey},  {627.5f, White}, {587.5f, Grey},  {547.5f, White},
        {507.5f, Grey},  {467.5f, White}, {427.5f, Grey},  {387.5f, Green}, {347.5f, Grey},
        {307.5f, White}, {267.5f, Grey},  {227.5f, White}, {187.5f, Grey},  {147.5f, White},
        {107.5f, Grey},  {67.5f, Green},  {27.5f, Grey},   {707.5f, Red},
    };
    EXPECT_EQ(gridLines(drawn), expected);

    // The measure numbers, centred at x 55 on each measure's start.
    const auto labels = texts(drawn);
    ASSERT_GE(labels.size(), 3u);
    const float starts[] = {708, 388, 68};
    for (std::size_t k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(labels[k].glyphs, 3u);
        EXPECT_EQ(labels[k].color, White);
        // The tolerance allows for glyph rectangles that do not fill the text's full width evenly.
        EXPECT_NEAR((labels[k].left + labels[k].right) / 2, 55.0, 3.0);
        EXPECT_GE(labels[k].top, starts[k] - 16);
        EXPECT_LE(labels[k].bottom, starts[k] + 16);
    }

    // The selected measure's marker: pointing right at the lanes from x 15.
    const ScreenPrimitive& marker = drawn.back();
    ASSERT_EQ(marker.vertices.size(), 3u);
    EXPECT_EQ(marker.color(), Red);
    // The marker is an equilateral triangle of side 15 centred on x 15. Its tip is 15 / sqrt(3) =
    // 8.66 from the centre, at 23.66, and its width is the triangle's height, 12.99.
    EXPECT_NEAR(marker.vertices[0].x, 15 + 15 / std::sqrt(3.0), 1e-3);
    EXPECT_NEAR(marker.vertices[0].y, 708, 1e-3);
    EXPECT_NEAR(marker.right() - marker.left(), 15 * std::sqrt(3.0) / 2, 1e-3);
}

TEST_F(ChartDrawingTest, GridLinesFollowTheDivisionRhythmAndZoom)
{
    // The heights follow from 320 pixels to a 4/4 measure. Division 12 steps by 26.67, so 681.33
    // and 654.67 fall in the pixel rows centred on 681.5 and 654.5. A 5/8 measure is 200 high,
    // which puts the next green line at 507.5. Zoom 2 doubles the 40-pixel step of division index
    // 1 to 80.
    const struct
    {
        const char* what;
        int32 divisionIndex;
        double zoom;
        bool fiveEighths;
        std::vector<HorizontalLine> first;
    } cases[] = {
        {"division 12: every third line a beat",
         5,
         1.0,
         false,
         {{707.5f, Green}, {681.5f, Grey}, {654.5f, Grey}, {627.5f, White}, {601.5f, Grey}}},
        {"division 4: every line a beat",
         0,
         1.0,
         false,
         {{707.5f, Green}, {627.5f, White}, {547.5f, White}, {467.5f, White}, {387.5f, Green}}},
        {"division 48", 7, 1.0, false, {{707.5f, Green}, {701.5f, Grey}, {694.5f, Grey}, {687.5f, Grey}}},
        {"5/8 with division 4",
         0,
         1.0,
         true,
         {{707.5f, Green}, {627.5f, White}, {547.5f, White}, {507.5f, Green}, {427.5f, White}}},
        {"zoom 2", 1, 2.0, false, {{707.5f, Green}, {627.5f, Grey}, {547.5f, White}, {467.5f, Grey}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        editor.divisionIndex = c.divisionIndex;
        editor.zoom = c.zoom;
        // Both measures are set in every case, so the 5/8 of one case does not remain for the
        // next.
        editor.score.measures[0]->rhythm = c.fiveEighths ? std::make_shared<sorv::Rhythm>(5, 8) : nullptr;
        editor.score.measures[1]->rhythm = c.fiveEighths ? std::make_shared<sorv::Rhythm>(4, 4) : nullptr;
        editor.score.updateMeasureLengths();
        editor.relayout();
        const auto lines = gridLines(draw());
        // Only the leading lines are compared; this check keeps the slice below within the vector.
        ASSERT_GE(lines.size(), c.first.size());
        EXPECT_EQ(std::vector<HorizontalLine>(lines.begin(), lines.begin() + static_cast<long>(c.first.size())),
                  c.first);
    }
    // Zoom 2: the second measure starts 640 pixels up.
    EXPECT_EQ(gridLines(draw())[8], (HorizontalLine{67.5f, Green}));
}

TEST_F(ChartDrawingTest, NotesDrawTheirSpriteLinkDetailsAndTempo)
{
    // The arguments after the editor are measure, tick, lane, channel and type. Slide and tap
    // share channel 7, which is what links them.
    auto slide = fumenta::test::AddNote(editor, 0, 0, 0, 7, NoteType::Slide);
    slide->startLane = 2;
    // A 4/4 measure has 768 ticks, so 192 is one beat, or 80 pixels: the tap is centred at 708 -
    // 80 = 628. The tempo at 384 is two beats up, at 548.
    fumenta::test::AddNote(editor, 0, 192, 1, 7, NoteType::Tap);
    fumenta::test::AddTempo(editor, 0, 384, 150.5);
    editor.score.measures[1]->rhythm = std::make_shared<sorv::Rhythm>(3, 4);
    editor.relayout();
    ChartView view;
    view.showInfo = true;
    const auto drawn = draw(view);

    std::vector<const ScreenPrimitive*> sprites;
    const ScreenPrimitive* link = nullptr;
    for (const ScreenPrimitive& p : drawn)
    {
        if (p.texture == art.notes.id() && p.textured)
        {
            sprites.push_back(&p);
        }
        if (!p.textured && p.color() == Color(210, 255, 255, 255))
        {
            link = &p;
        }
    }
    ASSERT_EQ(sprites.size(), 2u);
    // The slide (96, 0, 48, 48) of the 256 x 128 sheet on lane 0 at the
    // judgement line; the tap one beat up in lane 1.
    EXPECT_EQ(sprites[0]->left(), 101.0f);
    // The sprite is 48 pixels square and centred on the lane line and its tick: 125 and 708, less
    // or plus 24.
    EXPECT_EQ(sprites[0]->top(), 684.0f);
    EXPECT_EQ(sprites[0]->right(), 149.0f);
    EXPECT_EQ(sprites[0]->bottom(), 732.0f);
    EXPECT_EQ(sprites[0]->vertices[0].u, 96.0f / 256);
    EXPECT_EQ(sprites[0]->vertices[3].u, 144.0f / 256);
    EXPECT_EQ(sprites[0]->vertices[3].v, 48.0f / 128);
    EXPECT_EQ(sprites[0]->color(), White);
    EXPECT_EQ(sprites[1]->centreX(), 195.0f);
    EXPECT_EQ(sprites[1]->centreY(), 628.0f);
    // The link lies under the sprites: drawn before them.
    ASSERT_NE(link, nullptr);
    // Both pointers lead into drawn, so their offsets give the drawing order. The vector must not
    // change while they are in use.
    EXPECT_LT(link - drawn.data(), sprites[0] - drawn.data());

    std::vector<DrawnText> details;
    for (const DrawnText& text : texts(drawn))
    {
        // Measure numbers and the rhythm label are white; leaving white out keeps just the note
        // details and the tempo.
        if (text.color != White)
        {
            details.push_back(text);
        }
    }
    // Start lane 3 in black on the slide, channel 7 in red up-left of it,
    // then the tap's; the tempo in cyan on its mark in the tempo column.
    ASSERT_EQ(details.size(), 5u);
    EXPECT_EQ(details[0].color, Color(0, 0, 0, 255));
    EXPECT_NEAR((details[0].left + details[0].right) / 2, 125, 3);
    EXPECT_NEAR((details[0].top + details[0].bottom) / 2, 708, 8);
    EXPECT_EQ(details[1].color, Red);
    EXPECT_NEAR((details[1].left + details[1].right) / 2, 100, 3);
    EXPECT_NEAR((details[1].top + details[1].bottom) / 2, 683, 8);
    EXPECT_EQ(details[4].color, Color(0, 255, 255, 255));
    EXPECT_EQ(details[4].glyphs, 5u);
    EXPECT_NEAR((details[4].left + details[4].right) / 2, 475, 3);
    EXPECT_NEAR((details[4].top + details[4].bottom) / 2, 548, 8);

    // The rhythm label right of the tempo column on measure 1's start.
    bool rhythmShown = false;
    for (const DrawnText& text : texts(drawn))
    {
        // The label "3/4" has three glyphs, and measure 1 starts 320 pixels above the judgement
        // line, at 388.
        rhythmShown = rhythmShown ||
                      (text.color == White && text.glyphs == 3 && std::abs((text.left + text.right) / 2 - 550) < 3 &&
                       std::abs((text.top + text.bottom) / 2 - 388) < 16);
    }
    EXPECT_TRUE(rhythmShown);

    view.showInfo = false;
    for (const DrawnText& text : texts(draw(view)))
    {
        // Red text is the channel number, so finding none shows that the details are off.
        EXPECT_NE(text.color, Red);
    }
}

TEST_F(ChartDrawingTest, WhileEditingIsDisabledNothingIsDrawn)
{
    fumenta::test::AddNote(editor, 0, 0, 0, 0, NoteType::Tap);
    editor.relayout();
    // Switched off after the layout, so the note already has its place and the flag alone must
    // keep the drawing empty.
    editor.editingEnabled = false;
    EXPECT_TRUE(draw().empty());
}

TEST_F(ChartDrawingTest, CullingSubmitsWhatDrawingEverythingShowsInTheWindow)
{
    // Few enough measures that drawing everything fills one batch.
    editor.score.measures.resize(50);
    // A fixed seed repeats the same numbers on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (std::size_t m = 0; m < 40; ++m)
    {
        for (int32 tick = 0; tick < 768; tick += 48)
        {
            // Sixteen notes to a measure make 640 in all. Their channels are 0 to 2, which keeps
            // channel 9 free for the long link below.
            fumenta::test::AddNote(editor, m, tick, static_cast<int32>(random() % 5), static_cast<int32>(random() % 3),
                                   1 + static_cast<int32>(random() % 5));
        }
        if (m % 4 == 0)
        {
            // Ten tempo changes, from 150 to 186, make the distance covered per second vary along
            // the chart.
            fumenta::test::AddTempo(editor, m, 0, 150.0 + m);
        }
    }
    // A slide early on whose link to the next note of its channel crosses
    // the whole window at 20 and 37.3 s.
    fumenta::test::AddNote(editor, 0, 0, 0, 9, NoteType::Slide);
    // The next note of channel 9 is thirty measures on. While the window lies between the two,
    // both ends of the link are outside it, so culling by the notes' own positions would lose the
    // link.
    fumenta::test::AddNote(editor, 30, 0, 0, 9, NoteType::Tap);
    editor.relayout();
    for (const double seconds : {0.0, 20.0, 37.3, 55.0})
    {
        for (const int32 division : {1, 4, 7})
        {
            SCOPED_TRACE(testing::Message() << seconds << " s, division index " << division);
            editor.divisionIndex = division;
            ChartView view;
            view.songSeconds = seconds;
            view.showInfo = true;
            view.cull = false;
            const auto everything = draw(view);
            view.cull = true;
            const auto culled = draw(view);
            // Both lists are cut down to the window before comparing, and their order counts as
            // well as their content.
            EXPECT_EQ(inWindow(culled), inWindow(everything));
            // The equality would also hold if culling did nothing, so the number of primitives
            // submitted must fall below a quarter.
            EXPECT_LT(culled.size(), everything.size() / 4);
        }
    }
}

} // namespace
