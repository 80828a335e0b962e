/*
 * Each test gets its own window, a back end on that window's native handle and a debug device of
 * the Warp driver type, built in that order and released in reverse. The make helpers pair a
 * texture with a view, bindPipeline and drawTriangles draw through one shared pipeline, and
 * readBack and pixelAt turn the result into bytes to compare. What the device reports is gathered
 * in a list that must be empty at teardown, so a test that provokes a message on purpose has to
 * clear the list itself.
 */
#pragma once
// A device on a small window, with the helpers the OpenGL tests draw
// with. Every driver error reported during a test fails it.

#include "platform/gpu/Backend.hpp"
#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/gpu/testing/TestWindow.hpp"
#include "tests/support/GpuDrawing.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace sorv::platform::gpu::test {

using sorv::test::ColorPixelShader;
using sorv::test::NoOutputPixelShader;
using sorv::test::Rectangle;
using sorv::test::TestPipeline;
using sorv::test::TestVertex;
using sorv::test::TexturePixelShader;

inline constexpr std::array<std::uint8_t, 4> Red{255, 0, 0, 255};
inline constexpr std::array<std::uint8_t, 4> Green{0, 255, 0, 255};

struct Target
{
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<RenderTargetView> view;
};

struct DepthTarget
{
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<DepthStencilView> view;
};

class GLFixture : public ::testing::Test
{
protected:
    static constexpr int WindowWidth = 64;
    static constexpr int WindowHeight = 48;

    // A failed assertion here skips the test body but not TearDown, which therefore has to cope
    // with pointers that were never set.
    void SetUp() override
    {
        m_window = std::make_unique<testing::TestWindow>(WindowWidth, WindowHeight);
        ASSERT_TRUE(m_window->ok()) << m_window->error();
        m_backend = MakeOpenGLBackend(m_window->native());
        const FeatureLevel levels[] = {FeatureLevel::Level_11_0};
        Created<Device> created = m_backend->createDevice(nullptr, DriverType::Warp, CreateDeviceFlag::Debug, levels);
        ASSERT_TRUE(created) << std::hex << Code(created.result);
        device = created.object;
        // The text arrives as a view, so a string of its own is kept for the check at teardown.
        device->setDiagnosticHandler([this](std::string_view text) { diagnostics.emplace_back(text); });
        context = &device->immediateContext();
    }

    void TearDown() override
    {
        // Looked at before the device is released, so it covers what was reported up to the end of
        // the test body.
        EXPECT_THAT(diagnostics, ::testing::IsEmpty());
        // The bare pointer refers to a context the device hands out, so it goes first. The window
        // goes last because the back end was made on its native handle.
        context = nullptr;
        device.reset();
        m_backend.reset();
        m_window.reset();
    }

    testing::TestWindow& window() { return *m_window; }
    Backend& backend() { return *m_backend; }

    Target makeTarget(std::uint32_t width, std::uint32_t height, Format format = Format::R8G8B8A8_Unorm)
    {
        Texture2DDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = format;
        desc.bindFlags = BindFlag::RenderTarget | BindFlag::ShaderResource;
        Target target;
        target.texture = device->createTexture2D(desc, {}).object;
        // A failed texture gives a null view instead of a second failing call. The failure is
        // recorded but does not stop the caller, which gets the target with its null view.
        target.view = target.texture ? device->createRenderTargetView(target.texture, nullptr).object : nullptr;
        EXPECT_TRUE(target.view);
        return target;
    }

    DepthTarget makeDepth(std::uint32_t width, std::uint32_t height, Format format = Format::D24_Unorm_S8_Uint)
    {
        Texture2DDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = format;
        desc.bindFlags = BindFlag::DepthStencil;
        DepthTarget target;
        target.texture = device->createTexture2D(desc, {}).object;
        target.view = target.texture ? device->createDepthStencilView(target.texture, nullptr).object : nullptr;
        EXPECT_TRUE(target.view);
        return target;
    }

    // Level 0 of the texture as stored, rows top first, through a staging copy.
    std::vector<std::uint8_t> readBack(const std::shared_ptr<Texture2D>& texture)
    {
        std::vector<std::uint8_t> pixels = sorv::test::ReadLevel0(*device, *texture);
        EXPECT_FALSE(pixels.empty());
        return pixels;
    }

    static std::array<std::uint8_t, 4> pixelAt(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                                               std::uint32_t x, std::uint32_t y)
    {
        // Four bytes a pixel and no padding between rows: in an image 8 wide, pixel (3, 2) starts
        // at (2 * 8 + 3) * 4 = 76. The coordinates are not checked, so they must lie inside the
        // image.
        const std::size_t at = (std::size_t{y} * width + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    void bindPipeline(const char* pixelShaderCode, std::uint32_t width, std::uint32_t height, float depth = 0.0f)
    {
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_TRUE(m_pipeline.bind(*device, pixelShaderCode, width, height, depth)) << joinedDiagnostics();
    }

    // The vertices are drawn with whatever topology is bound, so two of them make a line once a
    // line list is set.
    void drawTriangles(const std::vector<TestVertex>& vertices) { ASSERT_TRUE(TestPipeline::Draw(*device, vertices)); }

    static std::vector<TestVertex> rectangle(float left, float top, float right, float bottom,
                                             std::array<std::uint8_t, 4> color)
    {
        return Rectangle(left, top, right, bottom, color);
    }

    std::string joinedDiagnostics() const
    {
        std::string text;
        for (const std::string& line : diagnostics)
        {
            text += line + "\n";
        }
        return text;
    }

    std::shared_ptr<Device> device;
    // Not owned: it is valid only as long as the device, and a test that replaces the device must
    // fetch it again.
    DeviceContext* context = nullptr;
    std::vector<std::string> diagnostics;

private:
    std::unique_ptr<testing::TestWindow> m_window;
    std::shared_ptr<Backend> m_backend;
    TestPipeline m_pipeline;
};

} // namespace sorv::platform::gpu::test
