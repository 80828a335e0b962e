/*
 * Pins the row-vector convention of Mat3x2: in a product the left factor acts first, and the last
 * two elements are the translation.
 */
#include "engine/core/Mat3x2.hpp"

#include <gtest/gtest.h>

using namespace sorv;

namespace {

constexpr Mat3x2 Scale(float sx, float sy)
{
    return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f};
}

// A quarter turn clockwise on screen (y down): (1, 0) goes to (0, 1).
constexpr Mat3x2 QuarterTurn{0.0f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f};

TEST(Mat3x2Test, APointMapsThroughTheRowsAndTheTranslation)
{
    const Mat3x2 m{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
    // x = 1*1 + 1*3 + 5 = 9 and y = 1*2 + 1*4 + 6 = 12.
    EXPECT_EQ(m.transformPoint({1, 1}), (Vec2{9, 12}));
    EXPECT_EQ(Mat3x2::Identity().transformPoint({-7.5, 3.25}), (Vec2{-7.5, 3.25}));
    EXPECT_EQ(Mat3x2::Identity(), (Mat3x2{1, 0, 0, 1, 0, 0}));
}

TEST(Mat3x2Test, AProductAppliesTheLeftTransformFirst)
{
    const Vec2 p{10, 0};
    const Mat3x2 scaleThenTurn = Scale(2, 1) * QuarterTurn;
    EXPECT_EQ(scaleThenTurn.transformPoint(p), QuarterTurn.transformPoint(Scale(2, 1).transformPoint(p)));
    // (10, 0) is scaled to (20, 0), then turned to (0, 20).
    EXPECT_EQ(scaleThenTurn.transformPoint(p), (Vec2{0, 20}));
    EXPECT_EQ((QuarterTurn * Scale(2, 1)).transformPoint(p), (Vec2{0, 10})) << "the other order";

    // translated() adds the move after the transform.
    const Mat3x2 moved = Scale(2, 2).translated(100, -1);
    EXPECT_EQ(moved, Scale(2, 2) * Mat3x2::Identity().translated(100, -1));
    // (1, 1) doubles to (2, 2), and the move, itself not scaled, gives (102, 1).
    EXPECT_EQ(moved.transformPoint({1, 1}), (Vec2{102, 1}));
}

} // namespace
