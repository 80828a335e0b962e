/*
 * Draws pixel-space triangles on a device's immediate context and reads the result back as bytes.
 * TestPipeline::bind sets the shaders, layout, constants and viewport on that context, and the
 * static Draw then uploads its vertices and draws with whatever the context holds, so a successful
 * bind has to come first. Neither sets a render target or a texture; the caller binds those.
 * Rectangle makes vertices for Draw, and ReadLevel0 fetches a texture's pixels through the same
 * context.
 */
#pragma once
// Drawing for tests of the graphics layer and of what stands on it:
// pixel-space triangles through small GLSL shaders of our own.

#include "platform/gpu/Device.hpp"
#include "platform/gpu/ShaderCode.hpp"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sorv::test {

// Position in target pixels, texture coordinate, colour.
struct TestVertex
{
    // The order and sizes here are repeated as byte offsets in bind's input elements: position at
    // 0, u and v at 8, colour at 16, 20 bytes in all. A change here needs the same change there.
    float x, y, u, v;
    std::array<std::uint8_t, 4> color;
};

// Maps pixels to clip space with y turned over, so that 0, 0 is the top left. With a width of 200,
// x = 50 gives 50 * 2 / 200 - 1 = -0.5. The depth comes from size.z, the same for each vertex of a
// draw.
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

// The texel is multiplied by the vertex colour, so white vertices (255 in all four bytes) leave it
// unchanged.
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

// Level 0 of the texture as stored, rows top first and packed, read
// through a staging copy; empty when it cannot be read.
inline std::vector<std::uint8_t> ReadLevel0(platform::gpu::Device& device, platform::gpu::Texture2D& texture)
{
    namespace gpu = platform::gpu;
    gpu::Texture2DDesc desc = texture.desc();
    // The description starts as the source's, so size and format match for the copy; only what
    // differs for a one-level, CPU-readable texture is replaced.
    desc.mipLevels = 1;
    desc.usage = gpu::Usage::Staging;
    desc.bindFlags = 0;
    desc.cpuAccessFlags = gpu::CpuAccess::Read;
    auto staging = device.createTexture2D(desc, {}).object;
    gpu::DeviceContext& context = device.immediateContext();
    gpu::MappedSubresource mapped;
    if (!staging)
    {
        return {};
    }
    context.copySubresourceRegion(*staging, 0, 0, 0, 0, texture, 0, nullptr);
    if (context.map(*staging, 0, gpu::MapType::Read, 0, &mapped) != gpu::Result::Ok)
    {
        return {};
    }
    const std::size_t row = std::size_t{desc.width} * gpu::DescribeFormat(desc.format).bytesPerPixel;
    std::vector<std::uint8_t> pixels(row * desc.height);
    for (std::uint32_t y = 0; y < desc.height; ++y)
    {
        // Rows go one by one because the mapped rows may be padded: at 3 pixels of 4 bytes, row is
        // 12 while rowPitch may be larger.
        std::memcpy(pixels.data() + y * row, static_cast<const std::uint8_t*>(mapped.data) + y * mapped.rowPitch, row);
    }
    context.unmap(*staging, 0);
    return pixels;
}

// Two triangles covering the pixel rectangle, clockwise on screen.
inline std::vector<TestVertex> Rectangle(float left, float top, float right, float bottom,
                                         std::array<std::uint8_t, 4> color)
{
    // Both triangles share the edge from left bottom to right top and wind the same way; swapping
    // two corners of one would turn its facing.
    return {{left, top, 0, 0, color},    {right, top, 1, 0, color}, {left, bottom, 0, 1, color},
            {left, bottom, 0, 1, color}, {right, top, 1, 0, color}, {right, bottom, 1, 1, color}};
}

// Binds the pixel-space vertex shader with its layout and constants, the
// pixel shader, and a viewport of width x height. What it made stays
// alive while the pipeline lives.
class TestPipeline
{
public:
    // False when a shader, the layout or the constants cannot be made.
    bool bind(platform::gpu::Device& device, const char* pixelShaderCode, std::uint32_t width, std::uint32_t height,
              float depth = 0.0f)
    {
        namespace gpu = platform::gpu;
        auto vertexShader = device.createVertexShader(gpu::AsBytes(PixelVertexShader)).object;
        auto pixelShader = device.createPixelShader(gpu::AsBytes(pixelShaderCode)).object;
        const gpu::InputElementDesc elements[] = {
            {"POSITION", 0, gpu::Format::R32G32_Float, 0, 0, gpu::InputClassification::PerVertex, 0},
            {"TEXCOORD", 0, gpu::Format::R32G32_Float, 0, 8, gpu::InputClassification::PerVertex, 0},
            {"COLOR", 0, gpu::Format::R8G8B8A8_Unorm, 0, 16, gpu::InputClassification::PerVertex, 0},
        };
        auto layout = device.createInputLayout(elements, gpu::AsBytes(PixelVertexShader)).object;
        // Four floats fill the 16 bytes of the shader's std140 vec4: width, height, depth and an
        // unused last one.
        const std::array<float, 4> size{static_cast<float>(width), static_cast<float>(height), depth, 0.0f};
        gpu::BufferDesc constants;
        constants.byteWidth = 16;
        constants.bindFlags = gpu::BindFlag::ConstantBuffer;
        const gpu::SubresourceData data{size.data(), 16, 0};
        m_constants = device.createBuffer(constants, &data).object;
        // Checked before the context is touched, so a failed bind leaves the earlier pipeline
        // state in place.
        if (!vertexShader || !pixelShader || !layout || !m_constants)
        {
            return false;
        }
        gpu::DeviceContext& context = device.immediateContext();
        context.iaSetInputLayout(layout);
        context.iaSetPrimitiveTopology(gpu::PrimitiveTopology::TriangleList);
        context.vsSetShader(vertexShader);
        context.vsSetConstantBuffers(0, std::array{m_constants});
        context.psSetShader(pixelShader);
        // Uses the same width and height as the constants, which keeps one vertex unit equal to
        // one target pixel.
        const gpu::Viewport viewport{0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1};
        context.rsSetViewports(std::span(&viewport, 1));
        return true;
    }

    // Draws the triangles of the vertices (three a triangle).
    static bool Draw(platform::gpu::Device& device, const std::vector<TestVertex>& vertices)
    {
        namespace gpu = platform::gpu;
        gpu::BufferDesc desc;
        desc.byteWidth = static_cast<std::uint32_t>(vertices.size() * sizeof(TestVertex));
        desc.bindFlags = gpu::BindFlag::VertexBuffer;
        const gpu::SubresourceData data{vertices.data(), desc.byteWidth, 0};
        auto buffer = device.createBuffer(desc, &data).object;
        if (!buffer)
        {
            return false;
        }
        const std::uint32_t stride = sizeof(TestVertex);
        const std::uint32_t offset = 0;
        gpu::DeviceContext& context = device.immediateContext();
        context.iaSetVertexBuffers(0, std::array{buffer}, std::span(&stride, 1), std::span(&offset, 1));
        context.draw(static_cast<std::uint32_t>(vertices.size()), 0);
        // True says that the vertex buffer was made and the draw issued, not that any pixel
        // changed.
        return true;
    }

private:
    std::shared_ptr<platform::gpu::Buffer> m_constants;
};

} // namespace sorv::test
