// The shapes' draws in an engine, checked on what the engine's 2D renderer
// recorded: where the vertices lie and which colours they carry.
#include "engine/core/Rect.hpp"
#include "engine/graphics/TextureSlice.hpp"
#include "engine/graphics/renderer2d/shapes/Line.hpp"
#include "engine/graphics/renderer2d/shapes/Triangle.hpp"
#include "tests/support/CapturedMesh.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace sorv;

namespace {

const Color Red{255, 0, 0, 255};
const Color Green{0, 255, 0, 255};
const Color Blue{0, 0, 255, 255};
const Color White{255, 255, 255, 255};

// Runs shapes against a live engine and compares the vertices that reach its renderer. A test
// draws first and then calls drawn(), which reads back what has been collected.
class ShapeDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override { m_engine.create(); }

    test::CapturedMesh drawn() const
    {
        // The cast is unchecked and needs the engine that SetUp created; the renderer behind the
        // interface has to be a CD3D11Renderer2D.
        return test::CapturedMesh::Of(static_cast<const CD3D11Renderer2D&>(*SorvantEngine::GetRenderer2D()));
    }

    test::TestEngine m_engine;
};

TEST_F(ShapeDrawingTest, EachShapeHandsItsCornersAndColoursToTheRenderer)
{
    // Rectangles list their corners row by row: top left, top right, bottom left, bottom right. A
    // line reaches half its thickness past both ends, so one of thickness 4 from y 0 to 10 spans
    // -2 to 12. The int32 case ends at 2147483000 + 647 = 2147483647, the largest int32, so the
    // right edge can be computed without overflow.
    const struct
    {
        const char* what;
        // The draw is stored as a function so that it runs inside the loop, after the reset, and
        // not while the table is built.
        std::function<void()> draw;
        std::vector<Vertex2D> vertices;
    } cases[] = {
        {"RectF in one colour",
         [] { RectF(1.5, 2, 10, 4).draw(Red); },
         {{1.5f, 2, 0, 0, Red}, {11.5f, 2, 0, 0, Red}, {1.5f, 6, 0, 0, Red}, {11.5f, 6, 0, 0, Red}}},
        {"Rect in one colour",
         [] { Rect(1, 2, 10, 4).draw(Green); },
         {{1, 2, 0, 0, Green}, {11, 2, 0, 0, Green}, {1, 6, 0, 0, Green}, {11, 6, 0, 0, Green}}},
        {"Rect with corner colours",
         [] {
             // Colours are given clockwise from the top left, but vertices go row by row, so
             // White, the fourth colour, lands on the third vertex and Blue on the last.
             Rect(0, 0, 10, 4).draw({Red, Green, Blue, White});
         },
         {{0, 0, 0, 0, Red}, {10, 0, 0, 0, Green}, {0, 4, 0, 0, White}, {10, 4, 0, 0, Blue}}},
        {"Rect at the end of int32",
         [] { Rect(2147483000, 0, 647, 1).draw(Red); },
         {{2147483000.0f, 0, 0, 0, Red},
          {2147483647.0f, 0, 0, 0, Red},
          {2147483000.0f, 1, 0, 0, Red},
          {2147483647.0f, 1, 0, 0, Red}}},
        {"Triangle",
         [] {
             Triangle({1, 2}, {3, 4}, {5, 0}).draw(Blue);
         },
         {{1, 2, 0, 0, Blue}, {3, 4, 0, 0, Blue}, {5, 0, 0, 0, Blue}}},
        {"Line 1 pixel thick",
         [] { Line(0, 0.5, 10, 0.5).draw(Red); },
         {{-0.5f, 0, 0, 0, Red}, {-0.5f, 1, 0, 0, Red}, {10.5f, 0, 0, 0, Red}, {10.5f, 1, 0, 0, Red}}},
        {"Line 4 pixels thick",
         [] { Line(0, 0, 0, 10).draw(4, Green); },
         {{2, -2, 0, 0, Green}, {-2, -2, 0, 0, Green}, {2, 12, 0, 0, Green}, {-2, 12, 0, 0, Green}}},
    };
    for (const auto& c : cases)
    {
        // Without the reset the vertices of earlier cases would still be in the mesh and the
        // comparison would fail from the second case on.
        SorvantEngine::GetRenderer2D()->reset();
        c.draw();
        EXPECT_EQ(drawn().vertices, c.vertices) << c.what;
    }
}

TEST_F(ShapeDrawingTest, ARectOutlineReachesTheInnerThicknessInsideAndTheOuterOutside)
{
    const Rect rect(10, 10, 20, 20);
    EXPECT_EQ(&rect.drawOutline(2, 3, Red), &rect);
    // The outline reaches 3 outward from 10 and 30, to 7 and 33.
    const test::CapturedMesh mesh = drawn();
    const test::MeshExtent outside = mesh.extent();
    EXPECT_EQ((std::vector{outside.left, outside.top, outside.right, outside.bottom}),
              (std::vector{7.f, 7.f, 33.f, 33.f}));
    // The frame's inner corners are its odd vertices.
    test::MeshExtent inside;
    // Starting at 1 and stepping by 2 leaves out the outer corners. The inner ones lie 2 inside
    // the rectangle, at 10 + 2 = 12 and 30 - 2 = 28, so this loop depends on the order in which
    // the frame emits its vertices.
    for (std::size_t i = 1; i < mesh.vertices.size(); i += 2)
    {
        inside.left = std::min(inside.left, mesh.vertices[i].x);
        inside.right = std::max(inside.right, mesh.vertices[i].x);
        inside.top = std::min(inside.top, mesh.vertices[i].y);
        inside.bottom = std::max(inside.bottom, mesh.vertices[i].y);
    }
    EXPECT_EQ((std::vector{inside.left, inside.top, inside.right, inside.bottom}),
              (std::vector{12.f, 12.f, 28.f, 28.f}));
    // The outer square is 20 + 2 * 3 = 26 wide and the opening 20 - 2 * 2 = 16, which leaves 676 -
    // 256 = 420.
    EXPECT_DOUBLE_EQ(mesh.area(), 26.0 * 26.0 - 16.0 * 16.0);
}

TEST_F(ShapeDrawingTest, ATextureSliceDrawsAtItsSizeAndReturnsWhereItWent)
{
    // The four fractions are the left, top, right and bottom texture coordinates, followed by the
    // size on screen, 20 x 10.
    const TextureSlice slice{Texture(), 0.25f, 0.5f, 0.75f, 1.0f, 20.0, 10.0};
    // Centring subtracts half the size: 50 - 10 = 40 and 50 - 5 = 45.
    EXPECT_EQ(slice.drawCentered({50, 50}, Red), RectF(40, 45, 20, 10));
    EXPECT_EQ(slice.draw({1, 2}, Green), RectF(1, 2, 20, 10));
    // Nothing is reset between the two draws, so both quads are in one mesh, in call order.
    EXPECT_EQ(drawn().vertices, (std::vector<Vertex2D>{{40, 45, 0.25f, 0.5f, Red},
                                                       {60, 45, 0.75f, 0.5f, Red},
                                                       {40, 55, 0.25f, 1, Red},
                                                       {60, 55, 0.75f, 1, Red},
                                                       {1, 2, 0.25f, 0.5f, Green},
                                                       {21, 2, 0.75f, 0.5f, Green},
                                                       {1, 12, 0.25f, 1, Green},
                                                       {21, 12, 0.75f, 1, Green}}));
}

TEST_F(ShapeDrawingTest, DrawsReturnTheirShapeForChaining)
{
    const Line line(0, 0, 1, 1);
    const Triangle triangle({0, 0}, {1, 0}, {0, 1});
    const Rect rect(0, 0, 1, 1);
    const RectF rectF(0, 0, 1, 1);
    // Comparing addresses proves that a draw returns the shape itself; an equal copy would not
    // pass.
    EXPECT_EQ(&line.draw(Red), &line);
    EXPECT_EQ(&line.draw(2, Red), &line);
    EXPECT_EQ(&triangle.draw(Red), &triangle);
    EXPECT_EQ(&rect.draw(Red), &rect);
    EXPECT_EQ(&rect.draw({Red, Red, Red, Red}), &rect);
    EXPECT_EQ(&rectF.draw(Red), &rectF);
}

} // namespace
