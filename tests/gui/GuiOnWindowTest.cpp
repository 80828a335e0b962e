// A GUI holding every widget kind drawn by the engine through OpenGL into a
// real window, with the real fonts, taken through the frame capture: probes of what each
// part shows, and the whole picture against the reference kept with the
// test (regenerate it with SORV_WRITE_GUI_REFERENCE=1 after a change that
// is meant to alter the look, and look at it before committing).
#include "engine/core/MillisecondClock.hpp"
#include "engine/core/System.hpp"
#include "engine/graphics/FrameCapture.hpp"
#include "engine/gui/GUI.hpp"
#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/GUIHorizontalLine.hpp"
#include "engine/gui/ISorvantGUI.hpp"
#include "engine/gui/WidgetColors.hpp"
#include "engine/image/Image.hpp"
#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/gpu/testing/TestWindow.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace sorv;

namespace {

// Where each probe looks, found in the frame's draw list.
struct Probes
{
    Rect gui;
    Rect buttonFace;
    RectF onTrack;
    RectF offTrack;
    RectF sliderFill;
    Rect field;
    Line caret;
    Rect label;
    bool complete = false;
};

std::optional<GUIDrawRecord> Find(const std::vector<GUIDrawRecord>& records, GUIShape shape, const Color& color,
                                  int skip = 0)
{
    for (const GUIDrawRecord& r : records)
    {
        if (r.shape == shape && r.color == color && skip-- == 0)
        {
            return r;
        }
    }
    return std::nullopt;
}

Rect ToRect(const RectF& r)
{
    return {int32(r.x), int32(r.y), int32(r.w), int32(r.h)};
}

// Builds the GUI, lets the field's glow reach full strength and saves the
// frame; the probes come from that frame's records.
Probes ShowGUI(test::TestEngine& engine, const std::filesystem::path& shot)
{
    Probes probes;
    GUIAppearance appearance;
    GUI gui{appearance};
    gui.setTitle(u"ツールパネル");
    gui.setPos(24, 24);
    const WidgetAppearance widget;
    gui.add(u"ok", GUIButton::make(u"保存する", widget));
    auto on = GUIToggleSwitch::make(u"オフ", u"オン", widget);
    on->on = true;
    gui.add(on);
    gui.addAndBreakRow(GUIToggleSwitch::make(u"オフ", u"オン", widget));
    gui.add(GUIHorizontalLine::make(widget));
    gui.add(GUISlider::make(0.0, 100.0, 60.0, widget));
    auto field = GUITextField::make({}, widget);
    field->text = u"譜面 120";
    field->active = true;
    gui.addAndBreakRow(field);
    gui.add(GUIText::make(u"BPM 150 の曲", widget));
    MillisecondClock::Hold(0);
    for (int i = 0; i < 8; ++i)
    {
        engine.frame();
    }
    FrameCapture::SaveScreenshot(test::PathText(shot));
    engine.frame();

    const std::vector<GUIDrawRecord>& records = SorvantEngine::GetGUI()->drawList().records();
    const auto face = Find(records, GUIShape::RoundRect, Color(WidgetColors::Face(0.0)));
    const auto onTrack = Find(records, GUIShape::RoundRect, Color(WidgetColors::OnTrack));
    const auto offTrack = Find(records, GUIShape::RoundRect, Color(WidgetColors::OffTrack));
    const auto sliderFill = Find(records, GUIShape::RoundRect, Color(WidgetColors::OnTrack), 1);
    const auto glow = Find(records, GUIShape::BoxShadow, Color(ColorF(0.2, 0.6, 0.9, 1.0)));
    const auto caret = Find(records, GUIShape::Line, Color(0, 0, 0, 255));
    std::optional<GUIDrawRecord> label;
    for (const GUIDrawRecord& r : records)
    {
        if (r.shape == GUIShape::Text && r.text == u"BPM 150 の曲")
        {
            label = r;
        }
    }
    if (face && onTrack && offTrack && sliderFill && glow && caret && label)
    {
        probes.gui = gui.rect();
        probes.buttonFace = ToRect(face->rect);
        probes.onTrack = onTrack->rect;
        probes.offTrack = offTrack->rect;
        probes.sliderFill = sliderFill->rect;
        probes.field = ToRect(glow->rect);
        probes.caret = caret->line;
        probes.label = GUI::DefaultFont().region(label->text, Point(int32(label->rect.x), int32(label->rect.y)));
        probes.complete = true;
    }
    MillisecondClock::Release();
    return probes;
}

int Luma(const Color& c)
{
    return (c.r * 3 + c.g * 6 + c.b) / 10;
}

TEST(GuiOnWindowTest, EveryWidgetKindShowsItsColoursInTheScreenshot)
{
    // The engine's window runs on the scripted window system (640 x 480,
    // the cursor off it); the frames go to a real window of that size.
    platform::gpu::testing::TestWindow window(640, 480);
    ASSERT_TRUE(window.ok()) << window.error();
    const std::filesystem::path shot = test::NewScratchFolder() / "gui.png";
    Probes probes;
    {
        test::TestEngine engine;
        engine.backends.graphics = [&] {
            return GraphicsPlatform{platform::gpu::MakeOpenGLBackend(window.native()), window.native()};
        };
        engine.backends.fonts = DesktopBackends().fonts;
        engine.useReal<ISorvantInput>();
        engine.useReal<ISorvantGraphics>();
        engine.useReal<ISorvantFont>();
        engine.useReal<ISorvantGUI>();
        ASSERT_TRUE(engine.startWithWindow());
        probes = ShowGUI(engine, shot);
    }
    ASSERT_TRUE(probes.complete) << "the frame drew every widget";
    Image image(test::PathText(shot));
    ASSERT_EQ(image.width(), 640u);
    ASSERT_EQ(image.height(), 480u);
    const auto at = [&](double x, double y) { return image[uint32(y)][uint32(x)]; };
    const Color clear = at(630, 470);

    const Rect& g = probes.gui;
    EXPECT_EQ(at(g.x + 4, g.y + g.h - 14), Color(242, 242, 242, 255)) << "background inside";
    EXPECT_GE(at(g.x - 1, g.y + g.h / 2).r, at(g.x - 4, g.y + g.h / 2).r + 10) << "the frame line outside the edge";
    EXPECT_LE(at(g.x + g.w / 2, g.y + g.h + 5).b + 8, clear.b) << "the shadow below";

    const Rect& b = probes.buttonFace;
    EXPECT_GE(Luma(at(b.x + 4, b.y + b.h / 2)), 235) << "the button's white face";
    // The half-pixel band on each side of the edge lands in one column or
    // the next, by the rasteriser's rounding.
    const int edge = std::min(Luma(at(b.x - 1, b.y + b.h / 2)), Luma(at(b.x, b.y + b.h / 2)));
    EXPECT_LT(edge, 230) << "the button's grey edge";
    EXPECT_GT(edge, 100);

    const Color onColor = at(probes.onTrack.x + 3, probes.onTrack.y + probes.onTrack.h / 2);
    EXPECT_NEAR(onColor.b, 242, 12) << "the on track";
    EXPECT_GT(onColor.b, onColor.r + 80);
    const Color offColor = at(probes.offTrack.x + probes.offTrack.w - 4, probes.offTrack.y + probes.offTrack.h / 2);
    EXPECT_NEAR(offColor.r, 166, 12) << "the off track";
    EXPECT_NEAR(offColor.b, offColor.r, 4);
    const Color fill = at(probes.sliderFill.x + 3, probes.sliderFill.y + probes.sliderFill.h / 2);
    EXPECT_GT(fill.b, fill.r + 80) << "the slider's filled part";

    const Rect& f = probes.field;
    const Color glow = at(f.x - 2, f.y + f.h / 2);
    EXPECT_GT(glow.b, glow.r + 40) << "the active field's glow";
    const double caretX = probes.caret.begin.x;
    const double caretY = (probes.caret.begin.y + probes.caret.end.y) / 2;
    EXPECT_LT(std::min(Luma(at(caretX - 0.5, caretY)), Luma(at(caretX + 0.5, caretY))), 160) << "the caret";

    int darkest = 255;
    const Rect& l = probes.label;
    for (int y = l.y; y < l.y + l.h; ++y)
    {
        for (int x = l.x; x < l.x + l.w; ++x)
        {
            darkest = std::min(darkest, Luma(at(x, y)));
        }
    }
    EXPECT_LT(darkest, 80) << "ink inside the label's text region";

    const std::filesystem::path reference = std::filesystem::path(SORV_GUI_REFERENCE_DIR) / "gui_widgets.png";
    if (std::getenv("SORV_WRITE_GUI_REFERENCE"))
    {
        std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
    }
    const Image expected(test::PathText(reference));
    ASSERT_EQ(expected.width(), image.width()) << "the reference picture";
    ASSERT_EQ(expected.height(), image.height());
    // Rasterisers round edges differently: a few levels, and a few edge
    // pixels, are tolerated.
    int off = 0;
    for (uint32 y = 0; y < image.height(); ++y)
    {
        for (uint32 x = 0; x < image.width(); ++x)
        {
            const Color a = image[y][x];
            const Color e = expected[y][x];
            if (std::abs(a.r - e.r) > 6 || std::abs(a.g - e.g) > 6 || std::abs(a.b - e.b) > 6)
            {
                ++off;
            }
        }
    }
    EXPECT_LE(off, int(image.width() * image.height() / 500)) << "pixels off the reference";
}

} // namespace
