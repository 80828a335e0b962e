// Polygons, rounded rectangles and box shadows drawn through the engine's
// 2D renderer on the recording back end: which path each takes, and the
// area its triangles cover against the shape's own.
#include "tests/graphics/CapturedFrame.hpp"
#include "tests/graphics/RecordingGraphics.hpp"

#include "engine/core/Color.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "engine/graphics/renderer2d/shapes/Polygon.hpp"
#include "engine/graphics/renderer2d/shapes/RoundRect.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace sorv {
namespace {

using Kind = Renderer2DCommandKind;

const Color White{255, 255, 255, 255};
constexpr double Pi = std::numbers::pi;

// The area of a rectangle w x h with corners of radius r.
double RoundedArea(double w, double h, double r)
{
    // The corner squares together cover 4r² and the quarter discs inside them Pi r², so rounding
    // removes (4 - Pi)r². For 100 x 40 with radius 20 that leaves about 3656.6 of 4000.
    return w * h - (4.0 - Pi) * r * r;
}

double RoundedPerimeter(double w, double h, double r)
{
    // The straight sides lose r at both ends, 8r in all, and the quarter arcs together make one
    // full circle of 2 Pi r.
    return 2.0 * (w + h) - 8.0 * r + 2.0 * Pi * r;
}

class FilledShapeDrawingTest : public test::RecordingGraphics
{
protected:
    void SetUp() override { start(); }

    // The cast is unchecked, so the engine must be started and its renderer must really be a
    // CD3D11Renderer2D; SetUp starts it before a test body runs.
    CD3D11Renderer2D& renderer() { return static_cast<CD3D11Renderer2D&>(*SorvantEngine::GetRenderer2D()); }
    // Tests capture several times in a row and expect a frame to hold just the shapes drawn since
    // the previous capture. The nine-slice test counts 16 vertices both times, not 16 and then 32.
    test::CapturedFrame capture() { return test::CaptureFrame(renderer(), recorder()); }

    // The texture the frame's draws read from pixel slot 0 (0 when none).
    static uint32 PixelTexture(const test::CapturedFrame& frame)
    {
        // Searching from the back finds the last binding of slot 0. The slot is in payload[1] and
        // the texture's id in payload[0]; bindings to other slots are skipped.
        const auto set = std::find_if(frame.commands.rbegin(), frame.commands.rend(),
                                      [](const auto& command)
                                      { return command.kind == Kind::SetPSTexture && command.payload[1] == 0; });
        return set == frame.commands.rend() ? 0 : set->payload[0];
    }

    static std::pair<Float2, Float2> BoundsOf(const test::CapturedFrame& frame)
    {
        // The bounds start inverted so that the first vertex replaces both corners. A frame
        // without vertices would return them still inverted.
        Float2 low{1e30f, 1e30f};
        Float2 high{-1e30f, -1e30f};
        for (const Vertex2D& v : frame.vertices)
        {
            low = {std::min(low.x, v.x), std::min(low.y, v.y)};
            high = {std::max(high.x, v.x), std::max(high.y, v.y)};
        }
        return {low, high};
    }
};

TEST_F(FilledShapeDrawingTest, SmallRoundRectsAreOneNineSliceDrawFromTheCircleTexture)
{
    const RoundRect rect{0, 0, 100, 40, 10};
    EXPECT_EQ(&rect.draw(White), &rect);
    const auto frame = capture();
    EXPECT_EQ(frame.vertices.size(), 16u);
    // Nine cells of two triangles need 9 * 2 * 3 = 54 indices, and the single count shows they
    // went out in one draw.
    EXPECT_EQ(frame.drawCounts(), (std::vector<uint32>{54}));
    EXPECT_EQ(PixelTexture(frame), renderer().getCircleTexture().id());
    EXPECT_TRUE(frame.indicesBelowVertexCount());
    // The area is that of the quads, which reach into the corners, so it is the full 4000 and not
    // the rounded 3914.
    EXPECT_NEAR(frame.area(), 100.0 * 40.0, 1e-3) << "the corners' roundness comes from the texture";

    rect.drawTopRounded(White);
    const auto top = capture();
    ASSERT_EQ(top.vertices.size(), 16u);
    EXPECT_FLOAT_EQ(top.vertices[15].v, 0.5f) << "the bottom row samples the disc's middle";
}

TEST_F(FilledShapeDrawingTest, LargeRoundRectsAreTessellatedWithTheirRadiusClamped)
{
    // The radius given, 80, is too large for the nine-slice, while the geometry uses 20, half the
    // height. Were the path chosen by the clamped radius, this shape would take the texture
    // instead.
    const RoundRect rect{10, 20, 100, 40, 80};
    rect.draw(White);
    const auto frame = capture();
    const std::size_t outline = rect.outline(0.0, 1.0).size();
    EXPECT_EQ(frame.vertices.size(), outline);
    // A fan over k outline points has k - 2 triangles. Here 38 points give 36 triangles and 108
    // indices.
    EXPECT_EQ(frame.drawCounts(), (std::vector<uint32>{static_cast<uint32>(3 * (outline - 2))}));
    EXPECT_EQ(PixelTexture(frame), 0u) << "colour only";
    EXPECT_TRUE(frame.indicesBelowVertexCount());
    // Chords cut slightly inside the arcs, so the polygon covers a little less than the true
    // shape; half a percent, about 18 square pixels, leaves room for that.
    EXPECT_NEAR(frame.area(), RoundedArea(100, 40, 20), RoundedArea(100, 40, 20) * 0.005);
    const auto [low, high] = BoundsOf(frame);
    EXPECT_FLOAT_EQ(low.x, 10.0f);
    EXPECT_FLOAT_EQ(low.y, 20.0f);
    EXPECT_FLOAT_EQ(high.x, 110.0f);
    EXPECT_FLOAT_EQ(high.y, 60.0f);

    rect.drawTopRounded(White);
    const auto top = capture();
    // Two corners stay square, so half of the usual loss applies: 4000 - 171.7 = 3828.3.
    EXPECT_NEAR(top.area(), 100.0 * 40.0 - (4.0 - Pi) * 400.0 / 2.0, 100.0 * 40.0 * 0.005);
}

TEST_F(FilledShapeDrawingTest, MagnifiedCornersLeaveTheNineSliceForMoreVertices)
{
    const RoundRect rect{0, 0, 100, 40, 10};
    // The transform scales by 8, which makes the radius 10 * 8 = 80 on screen. Called without a
    // scale, asPolygon takes it from this transform, so the push has to come first.
    renderer().pushTransform(Mat3x2{8, 0, 0, 8, 0, 0});
    EXPECT_EQ(rect.asPolygon().outer().size(), rect.outline(0.0, 8.0).size());
    rect.draw(White);
    const auto frame = capture();
    EXPECT_EQ(frame.vertices.size(), rect.outline(0.0, 8.0).size()) << "radius 80 on screen";
    EXPECT_GT(frame.vertices.size(), rect.outline(0.0, 1.0).size());
}

TEST_F(FilledShapeDrawingTest, RoundRectOutlinesCoverTheirBandAroundTheBoundary)
{
    // The band reaches 2 inside and 4 outside: its middle line is the
    // boundary grown by 1, and it is 6 wide.
    const RoundRect rect{0, 0, 100, 60, 20};
    rect.drawOutline(2, 4, White);
    const auto frame = capture();
    ASSERT_EQ(frame.drawCounts().size(), 1u);
    EXPECT_TRUE(frame.indicesBelowVertexCount());
    // A band of constant width covers the length of its middle line times that width. Growing the
    // boundary by 1 adds 2 to both sides and 1 to the radius, about 291.9 * 6 = 1751.7.
    const double expected = RoundedPerimeter(102, 62, 21) * 6.0;
    EXPECT_NEAR(frame.area(), expected, expected * 0.01);
    const auto [low, high] = BoundsOf(frame);
    EXPECT_NEAR(low.x, -4.0, 0.05);
    EXPECT_NEAR(high.y, 64.0, 0.05);

    RoundRect{5, 5, 0, 0, 3}.drawOutline(1, 1, White);
    EXPECT_TRUE(capture().drawCounts().empty()) << "no size, no outline";
}

TEST_F(FilledShapeDrawingTest, BoxShadowsAreANineSliceOfTheShadowTexture)
{
    const RectF rect{10, 20, 30, 40};
    EXPECT_EQ(&rect.drawBoxShadow({3, 4}, -1, 0, ColorF{0, 0, 0, 0.5}), &rect);
    EXPECT_TRUE(capture().drawCounts().empty()) << "a negative blur draws nothing";

    rect.drawBoxShadow({3, 4}, 0, 0, ColorF{0, 0, 0, 0.5});
    const auto hard = capture();
    // The vertex count stays at 16 without blur: the band cells collapse to zero width and the
    // middle cell alone has area.
    EXPECT_EQ(hard.vertices.size(), 16u);
    EXPECT_EQ(PixelTexture(hard), renderer().getBoxShadowTexture().id());
    EXPECT_EQ(hard.vertices[0].color, Color(ColorF{0, 0, 0, 0.5}));
    EXPECT_NEAR(hard.area(), 30.0 * 40.0, 1e-3) << "a solid rectangle of the rectangle's size";
    const auto [low, high] = BoundsOf(hard);
    EXPECT_EQ(low, (Float2{13, 24})) << "moved by the offset";
    EXPECT_EQ(high, (Float2{43, 64}));

    Rect{10, 20, 30, 40}.drawBoxShadow({0, 0}, 8, 2, ColorF{0, 0, 0, 1});
    const auto soft = capture();
    // Each side moves out by 8 / 2 + 2 = 6, so 30 x 40 becomes 42 x 52.
    EXPECT_NEAR(soft.area(), 42.0 * 52.0, 1e-3) << "grown by half the blur plus the spread";
    // Vertices 4 and 5 are the first two of the second row, so their distance in x is the width of
    // the left band.
    EXPECT_FLOAT_EQ(soft.vertices[5].x - soft.vertices[4].x, 8.0f) << "a band as wide as the blur";
}

TEST_F(FilledShapeDrawingTest, PolygonsDrawTheirTrianglesAndDefaultOnesNothing)
{
    Polygon().draw(White);
    EXPECT_TRUE(capture().drawCounts().empty());

    const Polygon square({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, {0, 1, 2, 0, 2, 3}, {0, 0, 10, 10});
    square.draw(White);
    const auto plain = capture();
    EXPECT_EQ(plain.vertices.size(), 4u);
    EXPECT_NEAR(plain.area(), 100.0, 1e-4);

    // A frame around a hole; the indices number the hole's vertices 4 to 7.
    const Polygon frame({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{4, 4}, {6, 4}, {6, 6}, {4, 6}}},
                        {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7}, {0, 0, 10, 10});
    // The triangles join each outer edge to the hole edge facing it, two per side. The top strip
    // is a trapezoid with parallel sides 10 and 2 and height 4, area 24, and four such strips give
    // 96.
    frame.draw(White);
    const auto holed = capture();
    EXPECT_EQ(holed.vertices.size(), 8u);
    // The outer boundary takes numbers 0 to 3, so vertex 6 is the hole's third point. Drawing must
    // append the hole's points after the outer ones, or the indices would name the wrong vertices.
    EXPECT_EQ(holed.vertices[6], (Vertex2D{6, 6, 0, 0, White}));
    EXPECT_NEAR(holed.area(), 100.0 - 4.0, 1e-4);
}

} // namespace
} // namespace sorv
