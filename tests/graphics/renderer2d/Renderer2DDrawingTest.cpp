// The 2D renderer's drawing operations, checked on the vertices and indices
// they leave in the batch: counts, indices in range, the area covered
// against the shape's own, and where the vertices lie.
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "tests/support/CapturedMesh.hpp"
#include "tests/support/Colors.hpp"
#include "tests/support/NonFinite.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace sorv {
namespace {

using test::CapturedMesh;
using Kind = Renderer2DCommandKind;

// Expected areas are worked out in double with Pi, while the angles handed to the renderer are
// floats and use PiF.
constexpr double Pi = std::numbers::pi;
constexpr float PiF = std::numbers::pi_v<float>;
using test::Infinity;
using test::NaN;
using test::Red;

// The share of a circular sweep that chords of `segments` equal steps
// cover: a tessellation on the curve covers at least this much of it.
double ChordShare(double sweep, uint32 segments)
{
    // Each of the n chords spans a triangle of area r * r * sin(sweep / n) / 2 in a sector of area
    // r * r * sweep / 2, so the radius cancels out. Four segments round a full turn give 4 * 1 /
    // (2 * pi), about 0.64, and forty give about 0.996. The same share holds for ellipses, which
    // are stretched circles, and for rings, whose outer and inner discs shrink alike. Neither
    // argument may be zero.
    return segments * std::sin(sweep / segments) / sweep;
}

std::vector<uint32> DrawCounts(const CD3D11Renderer2D& renderer)
{
    // The first payload word of a Draw command is its index count, so the result has one entry per
    // draw, in the order recorded.
    std::vector<uint32> counts;
    for (const Renderer2DCommand& command : renderer.commandList().commands())
    {
        if (command.kind == Kind::Draw)
        {
            counts.push_back(command.payload[0]);
        }
    }
    return counts;
}

// Counts and area describe the mesh as stored, before the transform: AutoCircleMagnified draws
// radius 10 at scale 8 and still expects an area of 100 pi. The scale matters because it steers
// how the curve is drawn. At scale 1 the same Auto circle is a single textured quad, at 8 it is a
// fan of 36 segments.
struct DrawCase
{
    // Becomes the last part of the generated test's name, so GoogleTest needs it to be unique in
    // the suite and free of spaces and punctuation.
    std::string name;
    float scale;
    std::function<void(CD3D11Renderer2D&)> draw;
    // With n segments, a filled circle takes n + 1 vertices and 3n indices (40 gives 41 and 120),
    // a pie n + 2 and 3n (9 gives 11 and 27), a ring 2n and 6n (42 gives 84 and 252) and an arc
    // 2(n + 1) and 6n (39 gives 80 and 234). A closed rim joins up with its first points, while a
    // pie or an arc needs further points to end on. A change to the tessellation has to update
    // both counts and the segment number in leastShare.
    uint32 vertices;
    uint32 indices;
    // Outlines grow outwards from the given radius: SmallRing, of radius 5 and thickness 1, runs
    // from 5 to 6 and covers pi * (36 - 25) = 11 pi. A pie covers r * r * sweep / 2, so an eighth
    // of a turn at radius 100 gives pi / 8 * 1e4.
    double area;
    // The least share of the area the tessellation may cover (1 for shapes drawn exactly).
    double leastShare;
};

// Used by the parameterised test alone. The plain TESTs below share its name as their suite but
// don't derive from it; the instantiated cases run under the Shapes prefix.
class Renderer2DDrawingTest : public ::testing::TestWithParam<DrawCase>
{
};

TEST_P(Renderer2DDrawingTest, CoversTheShapesAreaWithIndicesInRange)
{
    const DrawCase& c = GetParam();
    CD3D11Renderer2D renderer;
    // Set before drawing, since the segment count is settled while the shape is being drawn.
    renderer.setTransform({c.scale, 0, 0, c.scale, 0, 0});
    c.draw(renderer);
    const CapturedMesh mesh = CapturedMesh::Of(renderer);
    EXPECT_EQ(mesh.vertices.size(), c.vertices);
    EXPECT_EQ(mesh.indices.size(), c.indices);
    EXPECT_TRUE(mesh.indicesInRange());
    // Braces make this a list of one element, so the whole shape must go out in a single Draw
    // holding all its indices.
    EXPECT_EQ(DrawCounts(renderer), std::vector<uint32>{c.indices});
    // The fixed part keeps the comparison usable where the expected area is 0, as for a ring of no
    // thickness; the relative part allows for float rounding on large shapes, about 3 units for a
    // circle of radius 100.
    const double tolerance = 1e-4 * c.area + 1e-3;
    EXPECT_LE(mesh.area(), c.area + tolerance);
    EXPECT_GE(mesh.area(), c.area * c.leastShare - tolerance);
}

const Float2 Center{200, 200};

// Several rows pin down odd input. A radius of -100 draws as 100 does. Sweeps of 10 and -20
// radians stop at one full turn, so nothing is covered twice. A ring of no thickness and an arc of
// no sweep still emit their full set of vertices and indices with an area of 0, unlike a pie of no
// sweep, which draws nothing.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Renderer2DDrawingTest,
    ::testing::Values(
        DrawCase{"Triangle", 1,
                 [](auto& r) {
                     r.drawTriangle({0, 0}, {10, 0}, {0, 6}, Red);
                 },
                 3, 3, 30, 1},
        DrawCase{"LineAlongX", 1,
                 [](auto& r) {
                     // Half the thickness is added at both ends: (10 + 2) * 2 = 24.
                     r.drawLine({0, 0}, {10, 0}, 2, Red, Red);
                 },
                 4, 6, 24, 1},
        DrawCase{"DiagonalLine", 1,
                 [](auto& r) {
                     // The length is 5 by the 3-4-5 triangle, so the area is (5 + 2) * 2 = 14.
                     r.drawLine({0, 0}, {3, 4}, 2, Red, Red);
                 },
                 4, 6, 14, 1},
        DrawCase{"RectOutline", 1,
                 [](auto& r) {
                     // The frame lies outside the 20 by 20 rectangle, 3 wide on each side, which
                     // makes the outer square 26 by 26. Eight vertices are enough because
                     // neighbouring sides share their corners.
                     r.drawRectOutline({10, 10, 30, 30}, 3, Red);
                 },
                 8, 24, 26 * 26 - 400, 1},
        DrawCase{"Quad", 1,
                 [](auto& r) {
                     // A trapezoid with parallel sides of 10 and 14 and a height of 5: (10 + 14) /
                     // 2 * 5 = 60.
                     r.drawQuad({0, 0}, {10, 0}, {12, 5}, {-2, 5}, Red);
                 },
                 4, 6, 60, 1},
        DrawCase{"GeometryCircle", 1, [](auto& r) { r.drawCircle(Center, 100, CircleDrawMode::Geometry, Red); }, 41,
                 120, Pi * 1e4, ChordShare(2 * Pi, 40)},
        DrawCase{"TinyGeometryCircle", 1, [](auto& r) { r.drawCircle(Center, 0.5f, CircleDrawMode::Geometry, Red); },
                 19, 54, Pi * 0.25, ChordShare(2 * Pi, 18)},
        DrawCase{"NegativeRadiusCircle", 1, [](auto& r) { r.drawCircle(Center, -100, CircleDrawMode::Geometry, Red); },
                 41, 120, Pi * 1e4, ChordShare(2 * Pi, 40)},
        DrawCase{"AutoCircleMagnified", 8, [](auto& r) { r.drawCircle(Center, 10, CircleDrawMode::Auto, Red); }, 37,
                 108, Pi * 100, ChordShare(2 * Pi, 36)},
        DrawCase{"Ellipse", 1, [](auto& r) { r.drawEllipse(Center, 100, 50, Red); }, 41, 120, Pi * 5000,
                 ChordShare(2 * Pi, 40)},
        DrawCase{"TinyRing", 1, [](auto& r) { r.drawCircleOutline(Center, 0.5f, 0.5f, Red); }, 8, 24, Pi * 0.75,
                 ChordShare(2 * Pi, 4)},
        DrawCase{"SmallRing", 1, [](auto& r) { r.drawCircleOutline(Center, 5, 1, Red); }, 14, 42, Pi * 11,
                 ChordShare(2 * Pi, 7)},
        DrawCase{"ThinRing", 1, [](auto& r) { r.drawCircleOutline(Center, 7.5f, 0.5f, Red); }, 22, 66, Pi * 7.75,
                 ChordShare(2 * Pi, 11)},
        DrawCase{"RingOfNoThickness", 1, [](auto& r) { r.drawCircleOutline(Center, 100, 0, Red); }, 80, 240, 0, 1},
        DrawCase{"EllipseRing", 1, [](auto& r) { r.drawEllipseOutline(Center, 100, 50, 10, Red); }, 84, 252,
                 Pi*(110 * 60 - 100 * 50), ChordShare(2 * Pi, 42)},
        DrawCase{"EighthPie", 1, [](auto& r) { r.drawPie(Center, 100, 0, PiF / 4, Red); }, 11, 27, Pi / 8 * 1e4,
                 ChordShare(Pi / 4, 9)},
        DrawCase{"AnticlockwisePie", 1, [](auto& r) { r.drawPie(Center, 100, 0, -PiF / 2, Red); }, 21, 57, Pi / 4 * 1e4,
                 ChordShare(Pi / 2, 19)},
        DrawCase{"PieBeyondATurn", 1, [](auto& r) { r.drawPie(Center, 100, 1, 10, Red); }, 41, 117, Pi * 1e4,
                 ChordShare(2 * Pi, 39)},
        DrawCase{"EighthArc", 1, [](auto& r) { r.drawArc(Center, 90, 0, PiF / 4, 10, Red); }, 80, 234,
                 Pi / 8 * (1e4 - 90 * 90), ChordShare(Pi / 4, 39)},
        DrawCase{"ArcBeyondATurn", 1, [](auto& r) { r.drawArc(Center, 90, 0, -20, 10, Red); }, 80, 234,
                 Pi*(1e4 - 90 * 90), ChordShare(2 * Pi, 39)},
        DrawCase{"ArcOfNoSweep", 1, [](auto& r) { r.drawArc(Center, 90, 0, 0, 10, Red); }, 80, 234, 0, 1}),
    [](const auto& info) { return info.param.name; });

TEST(Renderer2DDrawingTest, ShapesWithNoExtentOrNoFiniteSizeDrawNothing)
{
    const struct
    {
        const char* what;
        std::function<void(CD3D11Renderer2D&)> draw;
    } cases[] = {
        {"zero-length line",
         [](auto& r) {
             r.drawLine({5, 5}, {5, 5}, 2, Red, Red);
         }},
        {"line to infinity",
         [](auto& r) {
             r.drawLine({5, 5}, {Infinity, 5}, 2, Red, Red);
         }},
        {"line of NaN thickness",
         [](auto& r) {
             r.drawLine({5, 5}, {9, 5}, NaN, Red, Red);
         }},
        {"pie of no sweep", [](auto& r) { r.drawPie(Center, 100, 1, 0, Red); }},
        {"pie of NaN sweep", [](auto& r) { r.drawPie(Center, 100, 1, NaN, Red); }},
        {"pie of infinite radius", [](auto& r) { r.drawPie(Center, Infinity, 0, 1, Red); }},
        {"circle of NaN radius", [](auto& r) { r.drawCircle(Center, NaN, CircleDrawMode::Geometry, Red); }},
        {"circle at infinity",
         [](auto& r) {
             // At radius 5 Auto could settle for one textured quad, so this shows that the centre
             // is checked on that path as well as the radius.
             r.drawCircle({Infinity, 0}, 5, CircleDrawMode::Auto, Red);
         }},
        {"ring of infinite thickness", [](auto& r) { r.drawCircleOutline(Center, 5, Infinity, Red); }},
        {"arc of NaN start", [](auto& r) { r.drawArc(Center, 5, NaN, 1, 1, Red); }},
        {"ellipse of NaN radius", [](auto& r) { r.drawEllipse(Center, 5, NaN, Red); }},
        {"ellipse ring at NaN",
         [](auto& r) {
             r.drawEllipseOutline({0, NaN}, 5, 5, 1, Red);
         }},
    };
    for (const auto& c : cases)
    {
        CD3D11Renderer2D renderer;
        // A new renderer may already hold commands, so the count is taken before the draw and
        // compared afterwards. A rejected shape must leave no state command behind either.
        const std::size_t prefix = renderer.commandList().commands().size();
        c.draw(renderer);
        EXPECT_EQ(renderer.batch().vertexCount(), 0u) << c.what;
        EXPECT_EQ(renderer.commandList().commands().size(), prefix) << c.what;
    }
}

// Lets the test make textures that differ only by a chosen id. Each call below builds a temporary,
// so the renderer has to treat equal ids as the same texture for the two command lists to match.
class CellTexture : public Texture
{
public:
    explicit CellTexture(uint32 id) : Texture(id) {}
};

TEST(Renderer2DDrawingTest, ARunOfTexturedCellsDrawsAsEachCellAlone)
{
    // Across a batch's end (16384 quads), after a coloured rectangle and
    // before another texture.
    std::vector<TexturedCell> cells;
    // The left texture coordinate differs from cell to cell, so a skipped, repeated or swapped
    // cell shows up in the vertices. The 200 rows also overlap, being 9.5 high at a pitch of 3.25,
    // which makes the order of drawing matter.
    for (uint32 i = 0; i < 20000; ++i)
    {
        const float x = float(i % 100) * 7.5f;
        const float y = float(i / 100) * 3.25f;
        cells.push_back({{x, y, x + 6.0f, y + 9.5f}, {float(i) / 20000.0f, 0.25f, float(i + 1) / 20000.0f, 0.5f}});
    }
    const Color tint{10, 20, 30, 200};
    CD3D11Renderer2D alone;
    CD3D11Renderer2D run;
    // This one quad shifts the cells against the batch: the first batch ends after cell 16,383, in
    // the middle of the run.
    for (CD3D11Renderer2D* r : {&alone, &run})
    {
        r->drawRect({0, 0, 4, 4}, Red);
    }
    for (const TexturedCell& cell : cells)
    {
        alone.drawTexturedRect(CellTexture(5), cell.rect, cell.uv, tint);
    }
    alone.drawTexturedRect(CellTexture(6), cells[0].rect, cells[0].uv, Red);
    run.drawTexturedRects(CellTexture(5), cells, tint);
    // An empty run must leave no trace, not even a change of texture, because the other renderer
    // gets no matching call.
    run.drawTexturedRects(CellTexture(7), {}, tint);
    run.drawTexturedRects(CellTexture(6), std::span(cells.data(), 1), Red);

    EXPECT_EQ(run.commandList().commands(), alone.commandList().commands());
    ASSERT_EQ(run.batch().vertexCount(), alone.batch().vertexCount());
    EXPECT_TRUE(std::ranges::equal(run.batch().vertices(), alone.batch().vertices()));
    EXPECT_TRUE(std::ranges::equal(run.batch().indices(), alone.batch().indices()));
}

TEST(Renderer2DDrawingTest, AHugeFiniteRadiusIsClampedTo255Segments)
{
    CD3D11Renderer2D renderer;
    // Radius and scale are finite, but their product of 1e60 is beyond the range of a float, so
    // the size on screen overflows before a segment count can be taken from it.
    renderer.setTransform({1e30f, 0, 0, 1e30f, 0, 0});
    renderer.drawCircle(Center, 1e30f, CircleDrawMode::Geometry, Red);
    renderer.drawCircleOutline(Center, 1e30f, 1e30f, Red);
    // The fan has a centre and 255 rim points, the ring 255 points on each of its two edges.
    EXPECT_EQ(renderer.batch().vertexCount(), 256u + 2 * 255u);
}

TEST(Renderer2DDrawingTest, ALineReachesHalfItsThicknessBeyondBothEnds)
{
    CD3D11Renderer2D renderer;
    renderer.drawLine({0, 0}, {10, 0}, 2, Red, Color{0, 0, 255, 255});
    const CapturedMesh mesh = CapturedMesh::Of(renderer);
    const test::MeshExtent e = mesh.extent();
    EXPECT_FLOAT_EQ(e.left, -1);
    EXPECT_FLOAT_EQ(e.right, 11);
    EXPECT_FLOAT_EQ(e.top, -1);
    EXPECT_FLOAT_EQ(e.bottom, 1);
    // The begin colour at the begin, the end colour at the end.
    for (const Vertex2D& v : mesh.vertices)
    {
        // The vertices lie only at x = -1 and x = 11, so the midpoint 5 separates the two ends.
        EXPECT_EQ(v.color, v.x < 5 ? Red : Color(0, 0, 255, 255)) << v.x;
    }
}

TEST(Renderer2DDrawingTest, ASmallAutoCircleIsOneQuadOfTheCircleTexture)
{
    CD3D11Renderer2D renderer;
    renderer.drawCircle({50, 60}, 10, CircleDrawMode::Auto, Red);
    // Above the texture's limit on screen, but the mode asks for it.
    renderer.setTransform({8, 0, 0, 8, 0, 0});
    // The negative radius must give the same quad as 10, without mirroring its corners or texture
    // coordinates.
    renderer.drawCircle({50, 60}, -10, CircleDrawMode::Texture, Red);
    const CapturedMesh mesh = CapturedMesh::Of(renderer);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // Corners go left to right, then top to bottom, around (50, 60) at a distance of 10, with the
    // whole texture mapped onto the square. Both circles must match it, since vertices are stored
    // before the transform and the scale of 8 doesn't show in them.
    const std::array<Vertex2D, 4> quad{Vertex2D{40, 50, 0, 0, Red}, Vertex2D{60, 50, 1, 0, Red},
                                       Vertex2D{40, 70, 0, 1, Red}, Vertex2D{60, 70, 1, 1, Red}};
    for (std::size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(mesh.vertices[i], quad[i % 4]) << i;
    }
    const auto& commands = renderer.commandList().commands();
    // Searched from the back, so this is the pixel mode in force for the last draw.
    const auto mode = std::find_if(commands.rbegin(), commands.rend(),
                                   [](const Renderer2DCommand& c) { return c.kind == Kind::SetPixelMode; });
    ASSERT_NE(mode, commands.rend());
    EXPECT_EQ(mode->payload[0], static_cast<uint32>(Renderer2DPixelMode::Texture));
}

// Screen y grows downward: a point right of and above the centre has x > cx and y < cy.
TEST(Renderer2DDrawingTest, PiesAndArcsRunClockwiseFromTwelveOClock)
{
    // The signs name the quarter that the shape must stay in. An arc starting at pi begins at six
    // o'clock and runs a quarter turn to nine, which is left of the centre (-1) and below it (+1).
    const struct
    {
        const char* what;
        std::function<void(CD3D11Renderer2D&)> draw;
        float xSign;
        float ySign;
    } cases[] = {
        {"pie, first quarter", [](auto& r) { r.drawPie(Center, 100, 0, PiF / 2, Red); }, 1, -1},
        {"pie, second quarter", [](auto& r) { r.drawPie(Center, 100, PiF / 2, PiF / 2, Red); }, 1, 1},
        {"pie, back from twelve", [](auto& r) { r.drawPie(Center, 100, 0, -PiF / 2, Red); }, -1, -1},
        {"arc, third quarter", [](auto& r) { r.drawArc(Center, 100, PiF, PiF / 2, 5, Red); }, -1, 1},
    };
    for (const auto& c : cases)
    {
        CD3D11Renderer2D renderer;
        c.draw(renderer);
        for (const Vertex2D& v : CapturedMesh::Of(renderer).vertices)
        {
            // Multiplying by the sign turns both directions into one check for a value of at least
            // 0. The slack is for points on an axis, where the float sine or cosine of a quarter
            // turn is not quite 0.
            EXPECT_GE((v.x - Center.x) * c.xSign, -1e-3f) << c.what;
            EXPECT_GE((v.y - Center.y) * c.ySign, -1e-3f) << c.what;
        }
    }
}

TEST(Renderer2DDrawingTest, QuadsTakeTheirCornersInOrderAroundThem)
{
    CD3D11Renderer2D renderer;
    const Color c0{1, 0, 0, 255}, c1{2, 0, 0, 255}, c2{3, 0, 0, 255}, c3{4, 0, 0, 255};
    // Four distinct colours tie each stored vertex to the argument it came from.
    renderer.drawQuad({0, 0}, {10, 0}, {10, 10}, {0, 10}, {c0, c1, c2, c3});
    renderer.drawTexturedQuad(Texture(), {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.25f, 0.5f, 0.75f, 1}, Red);
    const CapturedMesh mesh = CapturedMesh::Of(renderer);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.vertices[0], (Vertex2D{0, 0, 0, 0, c0}));
    EXPECT_EQ(mesh.vertices[1], (Vertex2D{10, 0, 0, 0, c1}));
    // Callers pass the corners round the outline, but the batch stores them row by row, so the
    // third and fourth change places.
    EXPECT_EQ(mesh.vertices[2], (Vertex2D{0, 10, 0, 0, c3}));
    EXPECT_EQ(mesh.vertices[3], (Vertex2D{10, 10, 0, 0, c2}));
    EXPECT_EQ(mesh.vertices[4], (Vertex2D{0, 0, 0.25f, 0.5f, Red}));
    EXPECT_EQ(mesh.vertices[5], (Vertex2D{10, 0, 0.75f, 0.5f, Red}));
    EXPECT_EQ(mesh.vertices[6], (Vertex2D{0, 10, 0.25f, 1, Red}));
    EXPECT_EQ(mesh.vertices[7], (Vertex2D{10, 10, 0.75f, 1, Red}));
    // Two squares of 100 each. The indices must follow the stored order for the triangles to cover
    // them fully.
    EXPECT_DOUBLE_EQ(mesh.area(), 200);
}

TEST(Renderer2DDrawingTest, ACurveThatDoesNotFitTheOpenBatchLandsInANewOne)
{
    CD3D11Renderer2D renderer;
    // Leaves room for exactly one more quad, too little for the 41 vertices of the circle below.
    for (int i = 0; i < 16383; ++i) // 65,532 vertices
    {
        renderer.drawRect({0, 0, 1, 1}, Red);
    }
    renderer.drawCircle(Center, 100, CircleDrawMode::Geometry, Red);
    const auto& commands = renderer.commandList().commands();
    ASSERT_GE(commands.size(), 3u);
    // The full batch is closed before the circle is drawn, so the circle isn't split between two
    // batches.
    EXPECT_EQ(commands[commands.size() - 2].kind, Kind::UploadBatch);
    EXPECT_EQ(commands.back().kind, Kind::Draw);
    EXPECT_EQ(commands.back().payload[0], 120u);
    // Indices count from the start of their own batch: the circle's run from 0 to 40, not on from
    // 65,532.
    const auto indices = renderer.batch().indices().last(120);
    EXPECT_TRUE(std::all_of(indices.begin(), indices.end(), [](uint32 i) { return i < 41; }));
}

} // namespace
} // namespace sorv
