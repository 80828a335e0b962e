// The camera question on a real window: centred in the client area and
// drawn over a GUI window of the application that covers the centre.
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/FrameCapture.hpp"
#include "engine/gui/GUI.hpp"
#include "engine/image/Image.hpp"
#include "engine/sensors/CWebcam.hpp"
#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/gpu/testing/TestWindow.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"

#include <gtest/gtest.h>

using namespace sorv;

namespace {

TEST(WebcamOnWindowTest, TheQuestionIsCentredOverTheApplicationsWindow)
{
    platform::gpu::testing::TestWindow window(640, 480);
    ASSERT_TRUE(window.ok()) << window.error();
    const std::filesystem::path folder = test::NewScratchFolder();
    const std::filesystem::path shot = folder / "prompt.png";
    Rect prompt;
    Rect below;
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
        CWebcam* webcam = nullptr;
        WebcamMarkerInputs inputs = SystemWebcamMarkerInputs();
        inputs.tempFolder = [&] { return test::PathText(folder) + u"/"; };
        engine.factories.set<ISorvantWebcam>([&] { return webcam = new CWebcam(inputs); });
        ASSERT_TRUE(engine.startWithWindow());

        // The application's own window, red, across the middle, made first
        // and with an order key of its own.
        GUIAppearance red;
        red.background = Color(220, 30, 30, 255);
        red.width = 600;
        red.orderKey = 1000;
        GUI application{red};
        for (int i = 0; i < 8; ++i)
        {
            application.addAndBreakRow(GUIText::make(u" ", WidgetAppearance()));
        }
        application.setCenter({320, 240});

        webcam->ask();
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_TRUE(engine.frame());
        }
        FrameCapture::SaveScreenshot(test::PathText(shot));
        ASSERT_TRUE(engine.frame());
        prompt = webcam->prompt().rect();
        below = application.rect();
    }
    EXPECT_NEAR(prompt.x + prompt.w / 2, 320, 1);
    EXPECT_NEAR(prompt.y + prompt.h / 2, 240, 1);
    ASSERT_TRUE(below.x < prompt.x && below.x + below.w > prompt.x + prompt.w) << "the red window reaches past it";

    const Image image(test::PathText(shot));
    ASSERT_EQ(image.width(), 640u);
    ASSERT_EQ(image.height(), 480u);
    const auto at = [&](int32 x, int32 y) { return image[uint32(y)][x]; };
    // Inside the prompt's padding, left of its widgets: its own background.
    EXPECT_EQ(at(prompt.x + 4, prompt.y + prompt.h - 4), Color(242, 242, 242, 255));
    EXPECT_EQ(at(prompt.x + 4, prompt.y + prompt.h / 2), Color(242, 242, 242, 255));
    // The red window beside the prompt.
    const Color beside = at((below.x + prompt.x) / 2, 240);
    EXPECT_GT(beside.r, 180);
    EXPECT_LT(beside.g, 80);
}

} // namespace
