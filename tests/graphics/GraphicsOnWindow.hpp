#pragma once
// A fixture for tests of the graphics component on a real window through
// OpenGL: a 640 x 480 window and a started graphics engine on it.

#include "GraphicsEngine.hpp"

#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/gpu/testing/TestWindow.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace sorv::test
{

class GraphicsOnWindow : public ::testing::Test
{
protected:
    static constexpr int Width = 640;
    static constexpr int Height = 480;

    void SetUp() override
    {
        window = std::make_unique<platform::gpu::testing::TestWindow>(Width, Height);
        ASSERT_TRUE(window->ok()) << window->error();
        engine = std::make_unique<GraphicsEngine>(platform::gpu::MakeOpenGLBackend(window->native()), window->native());
        ASSERT_TRUE(engine->graphics().init());
    }

    void TearDown() override
    {
        engine.reset();
        window.reset();
    }

    // What the window shows, RGBA rows from the top.
    std::vector<uint8> shown()
    {
        int width = 0;
        int height = 0;
        std::vector<uint8> pixels = window->readShownPixels(width, height);
        EXPECT_EQ(width, Width);
        EXPECT_EQ(height, Height);
        return pixels;
    }

    static std::array<uint8, 3> rgbAt(const std::vector<uint8>& pixels, int x, int y)
    {
        const std::size_t at = (static_cast<std::size_t>(y) * Width + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    std::unique_ptr<platform::gpu::testing::TestWindow> window;
    std::unique_ptr<GraphicsEngine> engine;
};

} // namespace sorv::test
