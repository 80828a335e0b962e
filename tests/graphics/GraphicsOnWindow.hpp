#pragma once
// A fixture for tests of the graphics component on a real window through
// OpenGL: a 640 x 480 window and a started graphics engine on it, single
// sampled as the software rasteriser is, or multisampled on request.

#include "GraphicsEngine.hpp"

#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/gpu/testing/TestWindow.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace sorv::test {

// The software rasteriser here makes only the software (WARP) device, on
// which the engine does not multisample; this back end hands it out as the
// hardware device, so the engine multisamples as on a GPU.
class SoftwareAsHardwareBackend final : public platform::gpu::Backend
{
public:
    explicit SoftwareAsHardwareBackend(std::shared_ptr<platform::gpu::Backend> backend) : m_backend(std::move(backend))
    {
    }
    platform::gpu::LoadStatus loadDeviceLibrary() override { return m_backend->loadDeviceLibrary(); }
    platform::gpu::LoadStatus loadFactoryLibrary() override { return m_backend->loadFactoryLibrary(); }
    platform::gpu::Created<platform::gpu::Factory> createFactory() override { return m_backend->createFactory(); }
    platform::gpu::Created<platform::gpu::Device>
    createDevice(const std::shared_ptr<platform::gpu::Adapter>& adapter, platform::gpu::DriverType driverType,
                 std::uint32_t flags, std::span<const platform::gpu::FeatureLevel> levels) override
    {
        using platform::gpu::DriverType;
        const DriverType asked = driverType == DriverType::Hardware ? DriverType::Warp : driverType;
        return m_backend->createDevice(adapter, asked, flags, levels);
    }
    std::string deviceFailure() const override { return m_backend->deviceFailure(); }

private:
    std::shared_ptr<platform::gpu::Backend> m_backend;
};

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

    // The engine again, on a device that multisamples (4 samples here).
    void restartMultisampled()
    {
        engine.reset();
        engine = std::make_unique<GraphicsEngine>(
            std::make_shared<SoftwareAsHardwareBackend>(platform::gpu::MakeOpenGLBackend(window->native())),
            window->native());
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

    // One frame of what was drawn: cleared, flushed, presented and read back.
    std::vector<uint8> drawFrame()
    {
        engine->graphics().clear();
        EXPECT_TRUE(engine->graphics().flush());
        EXPECT_TRUE(engine->graphics().present());
        return shown();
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
