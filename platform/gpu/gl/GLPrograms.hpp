#pragma once
// Linked programs for pairs of vertex and pixel shaders, made at the first
// draw that uses a pair. Linking binds the reflection tables: uniform
// blocks to the binding point of their stage's constant-buffer slot, and
// each sampler uniform to a texture unit of its own.

#include "platform/gpu/Objects.hpp"
#include "platform/gpu/gl/GLCore.hpp"

#include <map>
#include <span>
#include <utility>
#include <vector>

namespace sorv::platform::gpu::gl {

// Uniform-buffer binding point of a stage's constant-buffer slot.
constexpr GLuint UniformBinding(ShaderStage stage, std::uint32_t slot)
{
    return (stage == ShaderStage::Vertex ? 0 : MaxConstantBufferSlots) + slot;
}

struct ProgramTexture
{
    ShaderStage stage;
    std::uint32_t textureSlot;
    std::uint32_t samplerSlot;
    GLuint unit;
};

struct ProgramBlock
{
    ShaderStage stage;
    std::uint32_t slot;
};

struct Program
{
    GLuint name = 0; // 0: the pair did not link
    std::vector<ProgramTexture> textures;
    std::vector<ProgramBlock> blocks;
    std::uint32_t colorOutputs = 0;
};

class GLPrograms
{
public:
    explicit GLPrograms(GLCore& core) : m_core(core) {}
    GLPrograms(const GLPrograms&) = delete;
    GLPrograms& operator=(const GLPrograms&) = delete;

    // pixel may be null (no colour output).
    const Program& get(const VertexShader& vertex, const PixelShader* pixel);
    // Drops programs made from shaders of these serials.
    void forget(std::span<const std::uint64_t> serials);
    // Deletes them all; the context must be current. (Without it they go
    // with the context.)
    void deleteAll();

private:
    Program link(const VertexShader& vertex, const PixelShader* pixel);

    GLCore& m_core;
    std::map<std::pair<std::uint64_t, std::uint64_t>, Program> m_programs;
};

} // namespace sorv::platform::gpu::gl
