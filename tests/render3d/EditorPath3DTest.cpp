// What every run of the editor asks of the 3D renderers, in a started
// engine with the program's window on the scripted window system, its input
// and its graphics on the recording back end: empty frames without a 3D
// call, the program's resize setting the forward viewport at once, and the
// mouse ray from the deferred camera.
#include "engine/render3d/IDeferredRenderer.hpp"
#include "engine/render3d/IForwardRenderer.hpp"
#include "engine/render3d/Vector3.hpp"
#include "engine/window/ISorvantInput.hpp"
#include "engine/window/Window.hpp"
#include "platform/gpu/RecordingBackend.hpp"
#include "platform/window/ScriptedWindowBackend.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

namespace sorv {
namespace {

namespace gpu = platform::gpu;
using E = SorvantEngine;

class EditorPath3DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.useReal<ISorvantGraphics>();
        engine.useReal<ISorvantInput>();
        ASSERT_TRUE(engine.startWithWindow());
        engine.gpu->recorder().clear();
    }

    test::TestEngine engine;
};

TEST_F(EditorPath3DTest, AHundredEmptyFramesMakeNo3DCall)
{
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_TRUE(engine.frame());
    }
    gpu::Recorder& recorder = engine.gpu->recorder();
    EXPECT_EQ(recorder.count(gpu::Call::DrawIndexedInstanced), 0);
    EXPECT_EQ(recorder.count(gpu::Call::DrawIndexed), 0);
    // The 2D renderer's frame: one full-screen copy or clear a frame, and
    // no lighting, composition or pass after 3D.
    EXPECT_LE(recorder.count(gpu::Call::Draw), 100);
}

TEST_F(EditorPath3DTest, TheProgramsResizeSetsTheForwardViewportAtOnce)
{
    Window::Resize(800, 600, false);
    EXPECT_EQ(E::GetForwardRenderer()->getViewport(), Rect(0, 0, 800, 600));
    // The swap chain follows on the next frame, and the renderers with it.
    ASSERT_TRUE(engine.frame());
    EXPECT_EQ(E::GetForwardRenderer()->getViewport(), Rect(0, 0, 800, 600));
    const auto expected = E::GetDeferredRenderer()->getCamera().matrices(800.0 / 600.0);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(E::GetDeferredRenderer()->getMatrices(), *expected);
}

TEST_F(EditorPath3DTest, TheMouseRayComesFromTheDeferredCamera)
{
    // The cursor at the centre of the 640 x 480 client area.
    const platform::window::ClientArea client = engine.script->clientArea();
    engine.script->setCursor({client.x + 320, client.y + 240});
    ASSERT_TRUE(engine.frame());
    const Ray ray = E::GetInput()->getMouse().ray;
    const Camera& camera = E::GetDeferredRenderer()->getCamera();
    const Vec3 expected = Vector3::Normalised(Vector3::Subtract(camera.focus, camera.eye));
    EXPECT_EQ(ray.origin, camera.eye);
    EXPECT_NEAR(ray.direction.x, expected.x, 1e-4);
    EXPECT_NEAR(ray.direction.y, expected.y, 1e-4);
    EXPECT_NEAR(ray.direction.z, expected.z, 1e-4);

    // A camera looking elsewhere turns the ray with it from the next update.
    Camera side;
    side.eye = {0, 0, 0};
    side.focus = {10, 0, 0};
    E::GetDeferredRenderer()->setCamera(side);
    ASSERT_TRUE(engine.frame());
    const Ray turned = E::GetInput()->getMouse().ray;
    EXPECT_NEAR(turned.direction.x, 1.0, 1e-4);
    EXPECT_NEAR(turned.direction.y, 0.0, 1e-4);
}

TEST_F(EditorPath3DTest, TheInputInterfaceTurnsTheRayAtOnce)
{
    const platform::window::ClientArea client = engine.script->clientArea();
    engine.script->setCursor({client.x + 320, client.y + 240});
    ASSERT_TRUE(engine.frame());
    Camera side;
    side.eye = {0, 0, 0};
    side.focus = {0, 0, -10};
    E::GetDeferredRenderer()->setCamera(side);

    // No frame between: the call itself reads the turned camera.
    const Ray ray = E::GetInput()->updateMouseRay();
    EXPECT_NEAR(ray.direction.z, -1.0, 1e-3);
    EXPECT_EQ(E::GetInput()->getMouse().ray.direction, ray.direction);
}

} // namespace
} // namespace sorv
