// Line strings, polygons and vertex lists through the 2D renderer on the
// recording back end: what each draw uploads and records, the draws that
// are dropped, and the scale that decides which points count as distinct.
#include "tests/graphics/CapturedFrame.hpp"
#include "tests/graphics/RecordingGraphics.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "tests/support/Colors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sorv {
namespace {

using Kind = Renderer2DCommandKind;

using test::Blue;
using test::Green;
using test::Red;

// Sends line strings, polygons and vertex lists through the engine's 2D renderer and checks the
// vertices, indices and commands that come out. Draw calls only record; capture() then takes the
// frame, and a capture holds just what was drawn since the one before, so a test can draw,
// capture, draw again and compare the two. SetUp starts the engine first because renderer()
// fetches the engine's renderer and casts it to the concrete class, whose command list and batch
// some tests read directly.
class Renderer2DPathsTest : public test::RecordingGraphics
{
protected:
    void SetUp() override { start(); }

    CD3D11Renderer2D& renderer() { return static_cast<CD3D11Renderer2D&>(*SorvantEngine::GetRenderer2D()); }
    test::CapturedFrame capture() { return test::CaptureFrame(renderer(), recorder()); }

    // Draws in Red, so tests that compare whole vertices expect that colour.
    void drawLineString(const std::vector<Vec2>& points, float thickness, bool closed,
                        const Optional<Float2>& offset = {})
    {
        renderer().drawLineString(points.data(), static_cast<uint32>(points.size()), offset, thickness, Red, closed);
    }

    // Two triangles, 0-1-2 and 2-1-3, share the edge between vertices 1 and 2. Positions run from
    // 0 to 10 and texture coordinates from 0 to 1, so a moved or mixed-up corner shows.
    static VertexList2D SixIndicesOverFourVertices()
    {
        return {{{0, 0, 0, 0, Red}, {10, 0, 1, 0, Red}, {0, 10, 0, 1, Red}, {10, 10, 1, 1, Red}}, {0, 1, 2, 2, 1, 3}};
    }

    // Matches the log line by its full text, so a change to the renderer's wording must be made
    // here too or the count falls to 0.
    int indexWarnings() const
    {
        return linesOf(LogLevel::Warning, u"2D Renderer: 頂点の数を超えるインデックスを含む描画は行いません。");
    }
};

TEST_F(Renderer2DPathsTest, ALineStringDropsAPointTooCloseToTheOneBefore)
{
    // The second point lies 0.05 from the first and is dropped, leaving (0, 0) to (10, 0). The
    // offset moves that to (5, 5) to (15, 5), and half the thickness on each side gives y from 4
    // to 6, an area of 10 x 2 = 20.
    drawLineString({{0, 0}, {0, 0.05}, {10, 0}}, 2.0f, false, Float2{5, 5});
    const auto frame = capture();
    EXPECT_EQ(frame.drawCounts(), (std::vector<uint32>{6})) << "one segment left";
    ASSERT_EQ(frame.vertices.size(), 4u);
    EXPECT_EQ(frame.vertices[0], (Vertex2D{5, 4, 0, 0, Red})) << "moved by the offset";
    EXPECT_EQ(frame.vertices[3], (Vertex2D{15, 6, 0, 0, Red}));
    EXPECT_NEAR(frame.area(), 20.0, 1e-4);
}

TEST_F(Renderer2DPathsTest, AClosedStringWithItsStartRepeatedDrawsTheSameRing)
{
    // The last point equals the first, so closing the ring must not add a side of no length. Both
    // forms give four sides of 6 indices, 24 in all, and the ring's area is the outer 12 x 12 less
    // the inner 8 x 8.
    drawLineString({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 2.0f, true);
    const auto repeated = capture();
    drawLineString({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2.0f, true);
    const auto plain = capture();
    EXPECT_EQ(plain.drawCounts(), (std::vector<uint32>{24}));
    EXPECT_EQ(repeated.vertices, plain.vertices);
    EXPECT_EQ(repeated.indices, plain.indices);
    EXPECT_NEAR(plain.area(), 144.0 - 64.0, 1e-3);
}

TEST_F(Renderer2DPathsTest, ADensePathOfTinyStepsStillDraws)
{
    std::vector<Vec2> points;
    // Each step is about 0.0014 long, far below the distance at which a point is dropped. Measured
    // only against its direct neighbour, every point would go and nothing would be drawn; the
    // distance has to add up from the last point kept.
    for (int i = 0; i < 1000; ++i)
    {
        points.push_back({10 + i * 0.001, 20 + i * 0.001});
    }
    drawLineString(points, 1.0f, false);
    const auto frame = capture();
    ASSERT_EQ(frame.drawCounts().size(), 1u);
    EXPECT_TRUE(frame.indicesBelowVertexCount());
    for (const Vertex2D& v : frame.vertices)
    {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
    // The tolerance leaves room for the path to end a little short when its last points are too
    // close to the one kept before them.
    EXPECT_NEAR(frame.area(), 0.999 * std::sqrt(2.0), 0.15) << "the band along the path, length x thickness";
}

TEST_F(Renderer2DPathsTest, AMagnifiedLineStringKeepsPointsThatAreFarApartOnScreen)
{
    const std::vector<Vec2> points{{0, 0}, {0, 0.05}, {10, 0}};
    // The same 0.05 step is 0.5 pixels under this scale and stays, giving two segments and 12
    // indices. After the pop it is 0.05 pixels again and goes, giving 6. The cutoff is therefore
    // measured after the transform.
    renderer().pushTransform(Mat3x2{10, 0, 0, 10, 0, 0});
    drawLineString(points, 1.0f, false);
    renderer().popTransform();
    drawLineString(points, 1.0f, false);
    const auto frame = capture();
    EXPECT_EQ(frame.drawCounts(), (std::vector<uint32>{12, 6})) << "0.5 pixels apart on screen at scale 10";
}

TEST_F(Renderer2DPathsTest, LineStringsWithoutTwoDistinctPointsDrawNothing)
{
    // Counted before the draws, because a dropped line string must leave neither a command nor a
    // vertex behind.
    const std::size_t before = renderer().commandList().commands().size();
    // A null pointer with a count of 5 must be turned away before a point is read.
    renderer().drawLineString(nullptr, 5, {}, 1.0f, Red, false);
    drawLineString({{3, 3}}, 1.0f, false);
    drawLineString({{3, 3}, {3, 3.01}}, 1.0f, true);
    // The NaN point cannot form a segment, which leaves a single usable point.
    drawLineString({{NAN, 0}, {5, 5}}, 1.0f, false);
    EXPECT_EQ(renderer().commandList().commands().size(), before);
    EXPECT_EQ(renderer().batch().vertexCount(), 0u);
}

TEST_F(Renderer2DPathsTest, PolygonsPlaceColourAndIndexTheirPoints)
{
    const Array<Vec2> points{{0, 0}, {1, 0}, {0, 2}};
    const Array<uint32> indices{0, 1, 2};
    const std::vector<Color> colors{Red, Green, Blue};
    // Each point keeps its own colour and moves by (10, 20): (1, 0) becomes (11, 20) in Green and
    // (0, 2) becomes (10, 22) in Blue.
    renderer().drawPolygon(points, Optional<Float2>{Float2{10, 20}}, indices, colors, PolygonColorMode::PerVertex);
    // sin 1, cos 0: a quarter turn, (x, y) to (-y, x).
    renderer().drawPolygon(points, 1.0f, 0.0f, Float2{100, 0}, indices, colors, PolygonColorMode::Single);
    const std::vector<Vec2> storage{{5, 5}, {6, 5}, {5, 6}};
    // The pointers refer into storage, which therefore has to stay in place during the draw.
    const Array<const Vec2*> references{&storage[0], &storage[1], &storage[2]};
    renderer().drawPolygon(references, Optional<Float2>{}, indices, colors, PolygonColorMode::Single);
    const auto frame = capture();

    EXPECT_EQ(frame.drawCounts(), (std::vector<uint32>{9})) << "three draws with nothing between them merge";
    // Each polygon's indices 0, 1, 2 are shifted by the vertices already in the batch, so the
    // second becomes 3, 4, 5.
    EXPECT_EQ(frame.indices, (std::vector<uint32>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(frame.vertices.size(), 9u);
    EXPECT_EQ(frame.vertices[1], (Vertex2D{11, 20, 0, 0, Green}));
    EXPECT_EQ(frame.vertices[2], (Vertex2D{10, 22, 0, 0, Blue}));
    // (1, 0) turns to (0, 1) and then moves by 100 in x; (0, 2) turns to (-2, 0) and lands on (98,
    // 0). Single mode gives all three points the first colour.
    EXPECT_EQ(frame.vertices[4], (Vertex2D{100, 1, 0, 0, Red}));
    EXPECT_EQ(frame.vertices[5], (Vertex2D{98, 0, 0, 0, Red}));
    EXPECT_EQ(frame.vertices[8], (Vertex2D{5, 6, 0, 0, Red}));
}

TEST_F(Renderer2DPathsTest, APolygonWithAnIndexPastItsPointsOrTooFewColoursIsDroppedWhole)
{
    const Array<Vec2> points{{0, 0}, {1, 0}, {0, 2}};
    const std::vector<Color> one{Red};
    // Index 3 is one past the last of three points. The offset and the rotating overload must both
    // refuse it.
    renderer().drawPolygon(points, Optional<Float2>{}, {0, 1, 3}, one, PolygonColorMode::Single);
    renderer().drawPolygon(points, 0.0f, 1.0f, Float2{}, {0, 1, 3}, one, PolygonColorMode::Single);
    // One colour cannot serve three points in PerVertex mode, and the next call has no colour even
    // for Single mode. Neither these nor the call without indices adds to the index warning.
    renderer().drawPolygon(points, Optional<Float2>{}, {0, 1, 2}, one, PolygonColorMode::PerVertex);
    renderer().drawPolygon(points, Optional<Float2>{}, {0, 1, 2}, {}, PolygonColorMode::Single);
    renderer().drawPolygon(points, Optional<Float2>{}, {}, one, PolygonColorMode::Single);
    const auto frame = capture();
    EXPECT_TRUE(frame.drawCounts().empty());
    EXPECT_TRUE(frame.vertices.empty());
    EXPECT_EQ(indexWarnings(), 1) << "logged once, however often it happens";
}

TEST_F(Renderer2DPathsTest, VertexListRangesStopAtTheEndOfTheIndices)
{
    const struct
    {
        uint32 start;
        uint32 count;
        std::vector<uint32> drawn;
    } cases[] = {
        {0, 6, {0, 1, 2, 2, 1, 3}}, {3, 3, {2, 1, 3}}, {5, 10, {3}}, {6, 1, {}}, {0, 0, {}},
    };
    for (const auto& c : cases)
    {
        renderer().drawVertices({}, SixIndicesOverFourVertices(), c.start, c.count, {}, {});
        const auto frame = capture();
        EXPECT_EQ(frame.indices, c.drawn) << "start " << c.start << ", count " << c.count;
        EXPECT_EQ(frame.vertices.size(), c.drawn.empty() ? 0u : 4u) << "every vertex of the list goes along";
    }
}

TEST_F(Renderer2DPathsTest, VertexListsAreMovedRecolouredAndTexturedAsAsked)
{
    const Texture& circle = renderer().getCircleTexture();
    renderer().drawVertices(circle, SixIndicesOverFourVertices(), Optional<Float2>{Float2{1, 2}},
                            Optional<Color>{Blue});
    // Without indices this list must leave no trace, neither its four vertices nor a change of
    // pixel mode after the textured draw.
    renderer().drawVertices({}, VertexList2D{SixIndicesOverFourVertices().vertices, {}}, {}, {});
    const auto frame = capture();
    ASSERT_EQ(frame.vertices.size(), 4u) << "a list without indices draws nothing";
    // The corner (10, 10) moves by (1, 2), Blue replaces its Red, and its texture coordinates
    // stay.
    EXPECT_EQ(frame.vertices[3], (Vertex2D{11, 12, 1, 1, Blue}));

    // Searching from the back finds the last texture set in the frame, past whatever the start of
    // the frame records.
    const auto texture = std::find_if(frame.commands.rbegin(), frame.commands.rend(),
                                      [](const auto& command) { return command.kind == Kind::SetPSTexture; });
    ASSERT_NE(texture, frame.commands.rend());
    EXPECT_EQ(texture->payload[0], circle.id());
    EXPECT_EQ(texture->payload[1], 0u) << "pixel slot 0";
    const auto mode = std::find_if(frame.commands.rbegin(), frame.commands.rend(),
                                   [](const auto& command) { return command.kind == Kind::SetPixelMode; });
    ASSERT_NE(mode, frame.commands.rend());
    EXPECT_EQ(mode->payload[0], static_cast<uint32>(Renderer2DPixelMode::Texture));
}

TEST_F(Renderer2DPathsTest, AVertexListWithAnIndexPastItsVerticesIsDropped)
{
    VertexList2D list = SixIndicesOverFourVertices();
    // Valid indices end at 3. The bad one sits fifth, so the whole list is refused while the range
    // of the first three still draws.
    list.indices[4] = 4;
    renderer().drawVertices({}, list, {}, {});
    renderer().drawVertices({}, list, 0, 3, {}, {});
    const auto frame = capture();
    EXPECT_EQ(frame.indices, (std::vector<uint32>{0, 1, 2})) << "only the range drawn must fit";
    EXPECT_EQ(indexWarnings(), 1);
}

} // namespace
} // namespace sorv
