#pragma once
// A device on a small window, with the shaders and helpers the OpenGL
// tests draw with. Every driver error reported during a test fails it.

#include "platform/gpu/Backend.hpp"
#include "platform/gpu/gl/OpenGLBackend.hpp"
#include "platform/gpu/testing/TestWindow.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sorv::platform::gpu::test {

// The vertex the tests draw with: position in target pixels, texture
// coordinate, colour.
struct TestVertex
{
    float x, y, u, v;
    std::array<std::uint8_t, 4> color;
};

inline constexpr char PixelVertexShader[] = R"(//! stage vertex
//! cbuffer TargetSize 0
//! input POSITION 0 0
//! input TEXCOORD 0 1
//! input COLOR 0 2
#version 450 core
layout(std140) uniform TargetSize { vec4 size; };
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 0) out vec4 vColor;
layout(location = 1) out vec2 vUV;
void main()
{
    gl_Position = vec4(position.x * 2.0 / size.x - 1.0, 1.0 - position.y * 2.0 / size.y, size.z, 1.0);
    vColor = color;
    vUV = uv;
}
)";

inline constexpr char ColorPixelShader[] = R"(//! stage pixel
//! outputs 1
#version 450 core
layout(location = 0) in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor; }
)";

inline constexpr char TexturePixelShader[] = R"(//! stage pixel
//! texture texture0 0 0
//! outputs 1
#version 450 core
uniform sampler2D texture0;
layout(location = 0) in vec4 vColor;
layout(location = 1) in vec2 vUV;
layout(location = 0) out vec4 outColor;
void main() { outColor = texture(texture0, vUV) * vColor; }
)";

inline constexpr char NoOutputPixelShader[] = R"(//! stage pixel
//! outputs 0
#version 450 core
void main() {}
)";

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

    void SetUp() override
    {
        m_window = std::make_unique<testing::TestWindow>(WindowWidth, WindowHeight);
        ASSERT_TRUE(m_window->ok()) << m_window->error();
        m_backend = MakeOpenGLBackend(m_window->native());
        const FeatureLevel levels[] = {FeatureLevel::Level_11_0};
        Created<Device> created = m_backend->createDevice(nullptr, DriverType::Warp, CreateDeviceFlag::Debug, levels);
        ASSERT_TRUE(created) << std::hex << Code(created.result);
        device = created.object;
        device->setDiagnosticHandler([this](std::string_view text) { diagnostics.emplace_back(text); });
        context = &device->immediateContext();
    }

    void TearDown() override
    {
        EXPECT_THAT(diagnostics, ::testing::IsEmpty());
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
        Texture2DDesc desc = texture->desc();
        desc.mipLevels = 1;
        desc.usage = Usage::Staging;
        desc.bindFlags = 0;
        desc.cpuAccessFlags = CpuAccess::Read;
        auto staging = device->createTexture2D(desc, {}).object;
        EXPECT_TRUE(staging);
        if (!staging)
        {
            return {};
        }
        context->copySubresourceRegion(*staging, 0, 0, 0, 0, *texture, 0, nullptr);
        MappedSubresource mapped;
        EXPECT_EQ(context->map(*staging, 0, MapType::Read, 0, &mapped), Result::Ok);
        const std::size_t row = std::size_t{desc.width} * DescribeFormat(desc.format).bytesPerPixel;
        std::vector<std::uint8_t> pixels(row * desc.height);
        for (std::uint32_t y = 0; y < desc.height; ++y)
        {
            std::memcpy(pixels.data() + y * row, static_cast<const std::uint8_t*>(mapped.data) + y * mapped.rowPitch,
                        row);
        }
        context->unmap(*staging, 0);
        return pixels;
    }

    static std::array<std::uint8_t, 4> pixelAt(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                                               std::uint32_t x, std::uint32_t y)
    {
        const std::size_t at = (std::size_t{y} * width + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    // Binds the pixel-space vertex shader, its layout and constants, the
    // given pixel shader and the target, with a viewport covering it.
    void bindPipeline(const char* pixelShaderCode, std::uint32_t width, std::uint32_t height, float depth = 0.0f)
    {
        auto vertexShader = device->createVertexShader(AsBytes(PixelVertexShader));
        ASSERT_TRUE(vertexShader) << joinedDiagnostics();
        auto pixelShader = device->createPixelShader(AsBytes(pixelShaderCode));
        ASSERT_TRUE(pixelShader) << joinedDiagnostics();
        const InputElementDesc elements[] = {
            {"POSITION", 0, Format::R32G32_Float, 0, 0, InputClassification::PerVertex, 0},
            {"TEXCOORD", 0, Format::R32G32_Float, 0, 8, InputClassification::PerVertex, 0},
            {"COLOR", 0, Format::R8G8B8A8_Unorm, 0, 16, InputClassification::PerVertex, 0},
        };
        auto layout = device->createInputLayout(elements, AsBytes(PixelVertexShader));
        ASSERT_TRUE(layout);
        const std::array<float, 4> size{static_cast<float>(width), static_cast<float>(height), depth, 0.0f};
        BufferDesc constants;
        constants.byteWidth = 16;
        constants.bindFlags = BindFlag::ConstantBuffer;
        const SubresourceData data{size.data(), 16, 0};
        m_constants = device->createBuffer(constants, &data).object;
        ASSERT_TRUE(m_constants);
        context->iaSetInputLayout(layout.object);
        context->iaSetPrimitiveTopology(PrimitiveTopology::TriangleList);
        context->vsSetShader(vertexShader.object);
        context->vsSetConstantBuffers(0, std::array{m_constants});
        context->psSetShader(pixelShader.object);
        const Viewport viewport{0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1};
        context->rsSetViewports(std::span(&viewport, 1));
    }

    // Draws the triangles of the vertices (three a triangle).
    void drawTriangles(const std::vector<TestVertex>& vertices)
    {
        BufferDesc desc;
        desc.byteWidth = static_cast<std::uint32_t>(vertices.size() * sizeof(TestVertex));
        desc.bindFlags = BindFlag::VertexBuffer;
        const SubresourceData data{vertices.data(), desc.byteWidth, 0};
        auto buffer = device->createBuffer(desc, &data).object;
        ASSERT_TRUE(buffer);
        const std::uint32_t stride = sizeof(TestVertex);
        const std::uint32_t offset = 0;
        context->iaSetVertexBuffers(0, std::array{buffer}, std::span(&stride, 1), std::span(&offset, 1));
        context->draw(static_cast<std::uint32_t>(vertices.size()), 0);
    }

    // Two triangles covering the pixel rectangle, clockwise on screen.
    static std::vector<TestVertex> rectangle(float left, float top, float right, float bottom,
                                             std::array<std::uint8_t, 4> color)
    {
        return {{left, top, 0, 0, color},     {right, top, 1, 0, color},    {left, bottom, 0, 1, color},
                {left, bottom, 0, 1, color}, {right, top, 1, 0, color},    {right, bottom, 1, 1, color}};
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
    DeviceContext* context = nullptr;
    std::vector<std::string> diagnostics;

private:
    std::unique_ptr<testing::TestWindow> m_window;
    std::shared_ptr<Backend> m_backend;
    std::shared_ptr<Buffer> m_constants;
};

} // namespace sorv::platform::gpu::test
