// The left-handed camera matrices against references worked out by hand,
// the reversed depth of the camera and the ordinary depth of the shadow
// light, and every degenerate frustum answering with no matrix.
#include "engine/core/Mat4x4.hpp"
#include "engine/render3d/Camera.hpp"
#include "engine/render3d/ShadowLight.hpp"
#include "engine/render3d/ViewMatrices.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace sorv {
namespace {

using Rows = std::array<std::array<float, 4>, 4>;

void ExpectMatrixNear(const std::optional<Mat4x4>& m, const Rows& expected, float tolerance = 1e-6f)
{
    ASSERT_TRUE(m.has_value());
    for (std::size_t i = 0; i < 4; ++i)
    {
        const Float4& row = m->rows[i];
        const std::array<float, 4> actual{row.x, row.y, row.z, row.w};
        for (std::size_t j = 0; j < 4; ++j)
        {
            EXPECT_NEAR(actual[j], expected[i][j], tolerance) << "row " << i << " column " << j;
        }
    }
}

// The point after the matrix and the division by w.
Float4 Project(const Mat4x4& m, const Vec3& p)
{
    const Float4 q = Transform(Float4(float(p.x), float(p.y), float(p.z), 1.0f), m);
    return {q.x / q.w, q.y / q.w, q.z / q.w, 1.0f};
}

TEST(ViewMatrices, LookToMatchesTheWorkedReferences)
{
    // Straight ahead along +z: only the translation.
    ExpectMatrixNear(ViewMatrices::LookTo({1, 2, 3}, {0, 0, 2}, {0, 1, 0}),
                     {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-1, -2, -3, 1}}});
    // Along +x: right is -z, so (0, 0, 1) lies to the left.
    ExpectMatrixNear(ViewMatrices::LookTo({0, 0, 0}, {5, 0, 0}, {0, 1, 0}),
                     {{{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}}});
    // An up that is not perpendicular is made so.
    ExpectMatrixNear(ViewMatrices::LookAt({0, 0, -5}, {0, 0, 0}, {0, 1, 1}),
                     {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 5, 1}}});
}

TEST(ViewMatrices, PerspectiveAndOrthographicMatchTheWorkedReferences)
{
    // Field of view 90 degrees, aspect 2, planes swapped (10, 1): depth 1
    // at z = 1 and 0 at z = 10.
    ExpectMatrixNear(ViewMatrices::PerspectiveFov(std::numbers::pi / 2, 2.0, 10.0, 1.0),
                     {{{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1.0f / 9, 1}, {0, 0, 10.0f / 9, 0}}});
    // The box x -2..6, y -1..3, planes swapped (10, 0).
    ExpectMatrixNear(ViewMatrices::OrthographicOffCenter(-2, 6, -1, 3, 10, 0),
                     {{{0.25f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, -0.1f, 0}, {-0.5f, -0.5f, 1, 1}}});
}

TEST(Mat4x4Maths, ProductTransformAndInverse)
{
    const Mat4x4 scaleMove{{Float4(2, 0, 0, 0), Float4(0, 4, 0, 0), Float4(0, 0, 0.5f, 0), Float4(1, 2, 3, 1)}};
    ExpectMatrixNear(Inverse(scaleMove), {{{0.5f, 0, 0, 0}, {0, 0.25f, 0, 0}, {0, 0, 2, 0}, {-0.5f, -0.5f, -6, 1}}});
    const Float4 p = Transform(Float4(1, 1, 1, 1), scaleMove);
    EXPECT_EQ(p, Float4(3, 6, 3.5f, 1));
    // A point passes through the left matrix first.
    const Mat4x4 swapXY{{Float4(0, 1, 0, 0), Float4(1, 0, 0, 0), Float4(0, 0, 1, 0), Float4(0, 0, 0, 1)}};
    EXPECT_EQ(Transform(Float4(1, 1, 1, 1), Multiply(scaleMove, swapXY)), Float4(6, 3, 3.5f, 1));

    Mat4x4 singular = scaleMove;
    singular.rows[2] = Float4(4, 8, 0, 0);
    EXPECT_FALSE(Inverse(singular).has_value());
    EXPECT_FALSE(Inverse(Mat4x4{}).has_value());
}

TEST(CameraMaths, TheDefaultCameraSeesItsFocusAtTheCentreWithReversedDepth)
{
    const Camera camera;
    const double aspect = 4.0 / 3.0;
    const std::optional<Mat4x4> viewProjection = camera.viewProjection(aspect);
    ASSERT_TRUE(viewProjection.has_value());
    const Float4 focus = Project(*viewProjection, camera.focus);
    EXPECT_NEAR(focus.x, 0.0f, 1e-6f);
    EXPECT_NEAR(focus.y, 0.0f, 1e-6f);

    // Along the line of sight: depth 1 at the near clip, 0 at the far clip.
    const double length = std::sqrt(3.0 * 3.0 + 16.0 * 16.0);
    const auto along = [&](double distance)
    { return Vec3(0.0, 4.0 - 3.0 * distance / length, -16.0 + 16.0 * distance / length); };
    // Float precision over a far-to-near ratio of 10^7.
    EXPECT_NEAR(Project(*viewProjection, along(camera.nearClip)).z, 1.0f, 1e-4f);
    EXPECT_NEAR(Project(*viewProjection, along(camera.farClip)).z, 0.0f, 1e-5f);

    // The top of the view: 22.5 degrees above the line of sight.
    const std::optional<Mat4x4> view = camera.view();
    ASSERT_TRUE(view.has_value());
    const std::optional<Mat4x4> projection = camera.projection(aspect);
    ASSERT_TRUE(projection.has_value());
    const Float4 top = Transform(Float4(0, float(std::tan(std::numbers::pi / 8)), 1, 1), *projection);
    EXPECT_NEAR(top.y / top.w, 1.0f, 1e-6f);

    // The inverse takes the centre of the near plane back to the line of sight.
    const std::optional<std::array<Mat4x4, 2>> matrices = camera.matrices(aspect);
    ASSERT_TRUE(matrices.has_value());
    const Float4 back = Transform(Float4(0, 0, 1, 1), (*matrices)[1]);
    EXPECT_NEAR(back.x / back.w, 0.0, 1e-4);
    EXPECT_NEAR(back.y / back.w, along(camera.nearClip).y, 1e-4);
    EXPECT_NEAR(back.z / back.w, along(camera.nearClip).z, 1e-4);

    // The camera matrix: right, up and forward axes, then the eye.
    const std::optional<Mat4x4> cameraMatrix = camera.cameraMatrix();
    ASSERT_TRUE(cameraMatrix.has_value());
    EXPECT_NEAR(cameraMatrix->rows[0].x, 1.0f, 1e-6f);
    EXPECT_NEAR(cameraMatrix->rows[2].y, float(-3.0 / length), 1e-6f);
    EXPECT_NEAR(cameraMatrix->rows[2].z, float(16.0 / length), 1e-6f);
    EXPECT_NEAR(cameraMatrix->rows[3].y, 4.0f, 1e-5f);
    EXPECT_NEAR(cameraMatrix->rows[3].z, -16.0f, 1e-5f);
}

TEST(CameraMaths, AnOrthographicCameraProjectsItsBoxWithReversedDepth)
{
    Camera camera;
    camera.eye = {0, 0, -10};
    camera.focus = {0, 0, 0};
    camera.perspective = false;
    // left, right, bottom, top, near, far.
    camera.fovDegrees = -4;
    camera.nearClip = 4;
    camera.farClip = -2;
    camera.top = 2;
    camera.orthoNear = 1;
    camera.orthoFar = 21;
    const std::optional<Mat4x4> m = camera.viewProjection(123.0);
    ASSERT_TRUE(m.has_value());
    const Float4 corner = Project(*m, {4, 2, -9});
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.z, 1.0f, 1e-6f);
    const Float4 farCorner = Project(*m, {-4, -2, 11});
    EXPECT_NEAR(farCorner.x, -1.0f, 1e-6f);
    EXPECT_NEAR(farCorner.y, -1.0f, 1e-6f);
    EXPECT_NEAR(farCorner.z, 0.0f, 1e-6f);
}

TEST(CameraMaths, TheShadowLightHasOrdinaryDepthToItsFixedFarPlane)
{
    ShadowLight light;
    light.position = {0, 0, -10};
    light.target = {0, 0, 0};
    light.nearClip = 2;
    const std::optional<Mat4x4> m = light.viewProjection();
    ASSERT_TRUE(m.has_value());
    EXPECT_NEAR(Project(*m, {0, 0, -8}).z, 0.0f, 1e-6f);
    EXPECT_NEAR(Project(*m, {0, 0, -10 + ShadowLight::FarPlane}).z, 1.0f, 1e-6f);
    // A square frustum: 22.5 degrees reach the edge both ways.
    const double edge = 10.0 * std::tan(std::numbers::pi / 8);
    EXPECT_NEAR(Project(*m, {edge, 0, 0}).x, 1.0f, 1e-5f);
    EXPECT_NEAR(Project(*m, {0, edge, 0}).y, 1.0f, 1e-5f);

    // Straight above its target it still sees the target at the centre.
    light.position = {0, 30, 0};
    const std::optional<Mat4x4> overhead = light.viewProjection();
    ASSERT_TRUE(overhead.has_value());
    const Float4 centre = Project(*overhead, light.target);
    EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-6f);

    light.position = light.target;
    EXPECT_FALSE(light.viewProjection().has_value());
}

TEST(CameraMaths, ADegenerateFrustumGivesNoMatrix)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        void (*change)(Camera&);
        double aspect;
    } cases[] = {
        {"eye at the focus", [](Camera& c) { c.focus = c.eye; }, 1.0},
        {"up along the line of sight",
         [](Camera& c) {
             c.up = {0, -3, 16};
         },
         1.0},
        {"zero up",
         [](Camera& c) {
             c.up = {0, 0, 0};
         },
         1.0},
        {"field of view 0", [](Camera& c) { c.fovDegrees = 0; }, 1.0},
        {"field of view 180", [](Camera& c) { c.fovDegrees = 180; }, 1.0},
        {"equal clips", [](Camera& c) { c.farClip = c.nearClip; }, 1.0},
        {"near clip 0", [](Camera& c) { c.nearClip = 0; }, 1.0},
        {"NaN eye", [](Camera& c) { c.eye.x = std::numeric_limits<double>::quiet_NaN(); }, 1.0},
        {"zero aspect", [](Camera&) {}, 0.0},
        {"NaN aspect", [](Camera&) {}, nan},
        {"infinite aspect", [](Camera&) {}, std::numeric_limits<double>::infinity()},
        {"orthographic without width",
         [](Camera& c)
         {
             c.perspective = false;
             c.fovDegrees = c.nearClip = 1;
             c.top = 1;
             c.orthoFar = 1;
         },
         1.0},
        {"orthographic without depth",
         [](Camera& c)
         {
             c.perspective = false;
             c.fovDegrees = -1;
             c.nearClip = 1;
             c.farClip = -1;
             c.top = 1;
         },
         1.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera camera;
        c.change(camera);
        EXPECT_FALSE(camera.matrices(c.aspect).has_value());
    }
}

} // namespace
} // namespace sorv
