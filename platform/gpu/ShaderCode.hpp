#pragma once
// Shader code for this layer: GLSL 4.50 source whose leading comment lines
// carry the reflection table that the separate-slot binding model needs.
// Each such line starts with "//!" and one keyword:
//
//   //! stage vertex|pixel
//   //! cbuffer <uniform block name> <constant-buffer slot>
//   //! texture <sampler uniform name> <shader-resource slot> <sampler slot>
//   //! input <semantic> <semantic index> <attribute location>
//   //! outputs <number of colour outputs, 0 to 8>
//   //! varying <semantic> <semantic index> <location> <component> <GLSL type>
//
// Varying lines state what the varyings between the stages (vertex
// outputs, pixel inputs) mean, so that a pair can be matched by meaning;
// code without them (the built-ins) is matched by the driver alone.
//
// The GLSL gives its inputs and outputs explicit locations; the layer binds
// uniform blocks and samplers by name. Names of uniform blocks must differ
// between the vertex and the pixel shader of one draw.
//
// Compiled shaders, as the engine stores and embeds them, are the same code
// in a container: the four bytes "SVSH" and then the code. The magic tells
// them apart from shader source that would still need a compiler. The
// creation functions take code bare or in its container.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorv::platform::gpu {

enum class ShaderStage
{
    Vertex,
    Pixel,
};

inline constexpr std::uint32_t MaxConstantBufferSlots = 14;
inline constexpr std::uint32_t MaxShaderResourceSlots = 16;
inline constexpr std::uint32_t MaxSamplerSlots = 16;
inline constexpr std::uint32_t MaxVertexInputs = 16;

struct ShaderReflection
{
    struct ConstantBuffer
    {
        std::string name;
        std::uint32_t slot = 0;
    };
    struct Texture
    {
        std::string name;
        std::uint32_t textureSlot = 0;
        std::uint32_t samplerSlot = 0;
    };
    struct Input
    {
        std::string semantic;
        std::uint32_t semanticIndex = 0;
        std::uint32_t location = 0;
    };

    struct Varying
    {
        std::string semantic;
        std::uint32_t semanticIndex = 0;
        std::uint32_t location = 0;
        std::uint32_t component = 0;
        std::string type;
    };

    ShaderStage stage = ShaderStage::Vertex;
    std::vector<ConstantBuffer> constantBuffers;
    std::vector<Texture> textures;
    std::vector<Input> inputs;
    std::uint32_t colorOutputs = 0;
    std::vector<Varying> varyings;
};

// The reflection lines of the code, or nothing when a line is malformed, a
// number is out of range, a name repeats or the stage line is missing.
std::optional<ShaderReflection> ParseShaderReflection(std::string_view code);

// What ParseShaderReflection refuses in the code, naming the line and the
// resource or input; empty when it takes the code.
std::string ShaderReflectionFault(std::string_view code);

// Why the pixel shader's varyings do not meet the vertex shader's: one it
// reads that the vertex shader does not write, or writes at another place
// (their signatures' registers do not line up) or of another type. Empty
// when they meet, or when either code states no varyings.
std::string VaryingMismatch(const ShaderReflection& vertex, const ShaderReflection& pixel);

// Why the bytes cannot be a shader of the stage, for a file's failure line:
// cut before its magic, a malformed or cut container, or one of the other
// stage. Empty for SM4/SM5 bytecode (the translator answers for it) and
// for code whose GLSL only the driver can judge.
std::string ShaderCodeFault(std::span<const std::uint8_t> bytes, ShaderStage stage);

// The reflection lines followed by the GLSL source: code that the
// creation functions take.
std::string MakeShaderCode(const ShaderReflection& reflection, std::string_view glsl);

inline constexpr std::string_view ShaderContainerMagic = "SVSH";

// The code in its container.
std::string PackShaderContainer(std::string_view code);

// Whether the bytes start with the container's magic.
bool IsShaderContainer(std::span<const std::uint8_t> bytes);

inline constexpr std::string_view DxbcMagic = "DXBC";

// Whether the bytes start as SM4/SM5 bytecode does.
bool IsDxbc(std::span<const std::uint8_t> bytes);

// The code of a container, or the bytes themselves when they have no magic.
std::string_view ShaderCodeOf(std::span<const std::uint8_t> bytes);

inline std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace sorv::platform::gpu
