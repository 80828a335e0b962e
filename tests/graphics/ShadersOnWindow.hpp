/*
 * Runs shader tests on a live OpenGL context: SetUp opens a window, starts the engine on its
 * native handle and takes the device and context that the helpers use. A test makes a target and
 * perhaps a texture, binds its vertices and the other state it needs, calls drawInto, and reads
 * the outcome with pixelsOf or pixelAt. Drawing and read-back go through the one context, so they
 * happen in the order they are called. TearDown judges the log while the engine still exists, then
 * ends the engine before the window.
 */
#pragma once
// A fixture for the shaders on OpenGL: a small window, the graphics engine
// started on it, render targets to draw into and read back, one texel
// textures. Whatever a test logs must hold no driver output and no
// failure, unless the test clears what it expected.

#include "GraphicsEngine.hpp"

#include "engine/graphics/ISorvantShader.hpp"
#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/gpu/testing/TestWindow.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace sorv::test {

using Pixel = std::array<uint8, 4>;

// makeTarget fills the three together: the view is for drawing into the texture, the resource for
// sampling it in a later draw. Where the texture could not be made, all three are null.
struct Target
{
    std::shared_ptr<platform::gpu::Texture2D> texture;
    std::shared_ptr<platform::gpu::RenderTargetView> view;
    std::shared_ptr<platform::gpu::ShaderResourceView> resource;
};

class ShadersOnWindow : public ::testing::Test
{
protected:
    // An ASSERT that fails here ends SetUp, and googletest then skips the test body, so the
    // helpers use device and context without checking them.
    void SetUp() override
    {
        window = std::make_unique<platform::gpu::testing::TestWindow>(64, 48);
        ASSERT_TRUE(window->ok()) << window->error();
        engine = std::make_unique<GraphicsEngine>(platform::gpu::MakeOpenGLBackend(window->native()), window->native());
        ASSERT_TRUE(engine->graphics().init());
        device = engine->graphics().getDevice().getDevice();
        context = engine->graphics().getDevice().getContext();
        ASSERT_TRUE(device && context);
    }

    void TearDown() override
    {
        // Shader compiler and linker output and driver errors come as these lines.
        for (const LoggedLine& line : engine->log().lines())
        {
            EXPECT_FALSE(line.text.startsWith(u"OpenGL:")) << ToUTF8(line.text);
            EXPECT_NE(line.level, LogLevel::Fail) << ToUTF8(line.text);
        }
        // The engine was built on the window's native handle, so it goes before the window does.
        engine.reset();
        window.reset();
    }

    ISorvantShader& shaders() { return *SorvantEngine::GetShader(); }

    Target makeTarget(uint32 width, uint32 height, platform::gpu::Format format, uint32 samples = 1)
    {
        platform::gpu::Texture2DDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = format;
        desc.sampleDesc.count = samples;
        desc.bindFlags = platform::gpu::BindFlag::RenderTarget | platform::gpu::BindFlag::ShaderResource;
        Target target;
        target.texture = device->createTexture2D(desc, {}).object;
        // An EXPECT, since a fatal assertion cannot be used in a function that returns a value.
        // The caller gets an empty Target and the test is marked as failed.
        EXPECT_TRUE(target.texture);
        if (target.texture)
        {
            target.view = device->createRenderTargetView(target.texture, nullptr).object;
            target.resource = device->createShaderResourceView(target.texture, nullptr).object;
        }
        return target;
    }

    // The bytes given are the whole 1 x 1 texture, so their number must suit the format, four for
    // R8G8B8A8. A null result records no failure here; the caller has to check it.
    std::shared_ptr<platform::gpu::ShaderResourceView> makeTexture(platform::gpu::Format format,
                                                                   const std::vector<uint8>& texel)
    {
        platform::gpu::Texture2DDesc desc;
        desc.width = 1;
        desc.height = 1;
        desc.format = format;
        // An immutable texture cannot be written later, so its texel has to come with the
        // creation.
        desc.usage = platform::gpu::Usage::Immutable;
        desc.bindFlags = platform::gpu::BindFlag::ShaderResource;
        const platform::gpu::SubresourceData data{texel.data(), static_cast<uint32>(texel.size()), 0};
        auto texture = device->createTexture2D(desc, std::span(&data, 1)).object;
        return texture ? device->createShaderResourceView(texture, nullptr).object : nullptr;
    }

    // The vertices in a buffer of their own, bound as vertex buffer 0.
    template <class Vertex> void bindVertices(const std::vector<Vertex>& vertices)
    {
        platform::gpu::BufferDesc desc;
        // Three vertices of 32 bytes, for example, give 96 bytes, read back with a stride of 32.
        desc.byteWidth = static_cast<uint32>(vertices.size() * sizeof(Vertex));
        desc.bindFlags = platform::gpu::BindFlag::VertexBuffer;
        const platform::gpu::SubresourceData data{vertices.data(), desc.byteWidth, 0};
        const auto buffer = device->createBuffer(desc, &data).object;
        const uint32 stride = sizeof(Vertex);
        const uint32 offset = 0;
        context->iaSetVertexBuffers(0, std::array{buffer}, std::span(&stride, 1), std::span(&offset, 1));
    }

    // Draws over what the target already holds, with no clear and no depth buffer. Shaders and
    // vertices must be bound before; the viewport is set here to cover the whole target.
    void drawInto(const Target& target, uint32 vertexCount)
    {
        context->omSetRenderTargets(std::array{target.view}, nullptr);
        const platform::gpu::Viewport viewport{
            0, 0, static_cast<float>(target.texture->desc().width), static_cast<float>(target.texture->desc().height),
            0, 1};
        context->rsSetViewports(std::span(&viewport, 1));
        context->draw(vertexCount, 0);
    }

    // Every pixel of the target as stored, rows from the top, through a
    // staging copy.
    std::vector<Pixel> pixelsOf(const Target& target)
    {
        platform::gpu::Texture2DDesc desc = target.texture->desc();
        desc.usage = platform::gpu::Usage::Staging;
        // A staging texture may not be bound to the pipeline, so the target's bind flags are
        // dropped. Size and format stay as they are, because copyResource needs them equal.
        desc.bindFlags = 0;
        desc.cpuAccessFlags = platform::gpu::CpuAccess::Read;
        auto staging = device->createTexture2D(desc, {}).object;
        std::vector<Pixel> pixels(std::size_t(desc.width) * desc.height);
        platform::gpu::MappedSubresource mapped;
        if (!staging)
        {
            ADD_FAILURE() << "no staging texture";
            return pixels;
        }
        context->copyResource(*staging, *target.texture);
        EXPECT_EQ(context->map(*staging, 0, platform::gpu::MapType::Read, 0, &mapped), platform::gpu::Result::Ok);
        for (uint32 y = 0; y < desc.height; ++y)
        {
            // Copied row by row, as rowPitch may be larger than width x 4. A Pixel is four bytes,
            // so the target's format must have 32-bit texels.
            std::memcpy(pixels[std::size_t(y) * desc.width].data(),
                        static_cast<const uint8*>(mapped.data) + y * mapped.rowPitch, std::size_t(desc.width) * 4);
        }
        context->unmap(*staging, 0);
        return pixels;
    }

    // Reads back the whole target for one pixel; a test that looks at many should call pixelsOf
    // once. In a target 8 wide, (3, 2) is index 19.
    Pixel pixelAt(const Target& target, uint32 x, uint32 y)
    {
        return pixelsOf(target)[std::size_t(y) * target.texture->desc().width + x];
    }

    std::unique_ptr<platform::gpu::testing::TestWindow> window;
    std::unique_ptr<GraphicsEngine> engine;
    // Not owned: both come from the engine in SetUp and end with it in TearDown.
    platform::gpu::Device* device = nullptr;
    platform::gpu::DeviceContext* context = nullptr;
};

} // namespace sorv::test
