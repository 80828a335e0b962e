// A video played by the engine into a real window through OpenGL: the
// player's region of the frame shows the clip, the rest of it what the
// engine drew (its clear colour), in the frame capture of that frame.
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/FrameCapture.hpp"
#include "engine/media/ISorvantMediaPlayer.hpp"
#include "engine/media/VideoWriter.hpp"
#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/gpu/testing/TestWindow.hpp"
#include "tests/media/support/OpenWhilePumping.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

namespace sorv {
namespace {

bool IsClipColour(const Color& c)
{
    return (c.r > 200 && c.g < 40 && c.b < 40) || (c.g > 200 && c.r < 40 && c.b < 40);
}

TEST(PlayerOnWindowTest, TheRegionShowsTheClipAndTheRestTheClearColour)
{
    platform::gpu::testing::TestWindow window(640, 480);
    ASSERT_TRUE(window.ok()) << window.error();
    const auto folder = test::NewScratchFolder();
    const std::filesystem::path shot = folder / "video.png";
    {
        test::TestEngine engine;
        engine.backends.graphics = [&] {
            return GraphicsPlatform{platform::gpu::MakeOpenGLBackend(window.native()), window.native()};
        };
        engine.useReal<ISorvantGraphics>();
        engine.useReal<ISorvantMediaPlayer>();
        ASSERT_TRUE(engine.startWithWindow());

        {
            VideoWriter writer;
            ASSERT_TRUE(writer.open(test::PathText(folder / "clip.avi"), {64, 48}, 6, 1, 10));
            for (int k = 0; k < 20; ++k)
            {
                ASSERT_TRUE(writer.writeFrame(Image(64, 48, k < 10 ? Color(250, 0, 0) : Color(0, 250, 0))));
            }
            ASSERT_TRUE(writer.close());
        }
        // Opened from a thread of its own while this one pumps the window,
        // as the application and UI threads do.
        ASSERT_TRUE(test::OpenVideoWhilePumping(test::PathText(folder / "clip.avi")));
        ASSERT_TRUE(SorvantEngine::GetMediaPlayer()->play(Rect{100, 50, 128, 96}));
        ASSERT_TRUE(engine.frame());
        FrameCapture::SaveScreenshot(test::PathText(shot));
        ASSERT_TRUE(engine.frame());
    }
    const Image image(test::PathText(shot));
    ASSERT_EQ(image.width(), 640u);
    ASSERT_EQ(image.height(), 480u);
    const ColorF clear = D3D11RenderTarget::DefaultBackgroundColor;
    const Color expectedClear(clear);
    for (const Point p : {Point{101, 51}, Point{164, 98}, Point{226, 144}})
    {
        EXPECT_TRUE(IsClipColour(image[uint32(p.y)][uint32(p.x)])) << p.x << "," << p.y;
    }
    for (const Point p : {Point{98, 98}, Point{164, 48}, Point{230, 98}, Point{164, 148}, Point{600, 400}})
    {
        const Color c = image[uint32(p.y)][uint32(p.x)];
        EXPECT_NEAR(c.r, expectedClear.r, 2) << p.x << "," << p.y;
        EXPECT_NEAR(c.g, expectedClear.g, 2) << p.x << "," << p.y;
        EXPECT_NEAR(c.b, expectedClear.b, 2) << p.x << "," << p.y;
    }
}

} // namespace
} // namespace sorv
