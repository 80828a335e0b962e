#pragma once
// Command3DList: what the command lists of the 3D renderers share. Calls
// between two frames append commands; the renderer's flush executes them.
// Every setter compares with the value the list holds and records only a
// change; consecutive draws of one range of one mesh merge into one
// instanced draw. The list keeps alive what its commands name until its
// reset. The two vocabularies (Command3D.hpp) differ in their kind numbers
// and shader-mode values, which the derived lists hand in.

#include "engine/core/Array.hpp"
#include "engine/core/Float4.hpp"
#include "engine/core/Rect.hpp"
#include "engine/graphics/BlendState.hpp"
#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/DepthStencilState.hpp"
#include "engine/graphics/PixelShader.hpp"
#include "engine/graphics/RasterizerState.hpp"
#include "engine/graphics/SamplerStateArray.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/graphics/VertexShader.hpp"
#include "engine/render3d/Camera.hpp"
#include "engine/render3d/Command3D.hpp"
#include "engine/render3d/Mesh.hpp"
#include "engine/render3d/ShaderStage.hpp"

#include <array>
#include <initializer_list>

namespace sorv {

// The kind numbers and mode values of one vocabulary.
struct Command3DVocabulary
{
    int32 start;
    int32 uploadInstances;
    int32 camera;
    int32 bindMesh;
    int32 draw;
    int32 blend;
    int32 rasterizer;
    int32 depthStencil;
    int32 stencilReference;
    int32 scissor;
    int32 vertexSampler;
    int32 pixelSampler;
    int32 vertexTexture;
    int32 pixelTexture;
    int32 vertexMode;
    int32 pixelMode;
    int32 customVertexShader;
    int32 customPixelShader;
    int32 constants;
    // The shader-mode values that mean a pushed custom shader and no shader
    // chosen yet.
    int32 customVertexMode;
    int32 unsetVertexMode;
    int32 customPixelMode;
    int32 unsetPixelMode;
};

class Command3DList
{
public:
    static constexpr uint32 Slots = 8;
    static constexpr uint32 MaxConstantValues = 4096;

    const Array<Command3D>& commands() const { return m_commands; }
    const Command3DVocabulary& kinds() const { return m_kinds; }

    void setBlendState(BlendState state);
    BlendState getBlendState() const { return m_blend; }
    void setRasterizerState(RasterizerState state);
    RasterizerState getRasterizerState() const { return m_rasterizer; }
    void setDepthStencilState(DepthStencilState state);
    DepthStencilState getDepthStencilState() const { return m_depthStencil; }
    void setStencilReference(uint8 reference);
    uint8 getStencilReference() const { return m_stencilReference; }
    void setScissorRect(const Rect& rect);
    const Rect& getScissorRect() const { return m_scissor; }
    // A slot above 7 or another stage is ignored.
    void setSamplerState(ShaderStage stage, uint32 slot, SamplerState state);
    // Stage 0 the vertex samplers, any other the pixel ones.
    const SamplerStateArray& getSamplerStates(ShaderStage stage) const;
    // A slot above 7 or another stage is ignored.
    void setTexture(ShaderStage stage, uint32 slot, const Texture& texture);

    // A custom shader replaces the built-in one of its stage until it is
    // popped; a second push before the pop is refused. Draws leave a pushed
    // stage alone; a pop leaves the stage unset, so that the next draw
    // chooses its built-in shader again.
    bool pushVertexShader(const VertexShader& shader);
    void popVertexShader();
    bool pushPixelShader(const PixelShader& shader);
    void popPixelShader();

    // count values for the buffer at the stage's slot, copied now; nothing
    // for data not 16-byte aligned (or null) or above 4096 values.
    void setConstants(ShaderStage stage, uint32 slot, const ConstantBufferBase& buffer, const Float4* data,
                      uint32 count);

    // Pushes the camera and records it; the stack shrinks to its top at the
    // reset.
    void setCamera(const Camera& camera);
    const Camera& getCamera() const { return m_cameras.back(); }

    // The shader modes first where they change (not for a stage with a
    // custom shader); then the draw, merged into the draw just before it
    // when that one has the same range and nothing came between.
    void recordDraw(uint32 startIndex, uint32 indexCount, int32 vertexMode, int32 pixelMode)
    {
        // Most draws repeat the one before: only its instance count grows.
        if (modesUnchanged(vertexMode, pixelMode) && !m_commands.empty())
        {
            Command3D& last = m_commands.back();
            if (last.kind == m_kinds.draw && last.payload[0] == startIndex && last.payload[1] == indexCount)
            {
                ++last.payload[2];
                return;
            }
        }
        recordNewDraw(startIndex, indexCount, vertexMode, pixelMode);
    }
    // Recorded, and the mesh kept, only for a mesh other than the bound one.
    void bindMesh(const Mesh& mesh)
    {
        if (mesh.id() != m_currentMesh)
        {
            bindOtherMesh(mesh);
        }
    }
    // Mesh::indexCount, asked of the mesh component once for the bound mesh:
    // the list keeps that mesh alive, and a mesh never changes its count.
    uint32 indexCountOf(const Mesh& mesh)
    {
        if (m_boundMeshCounted && mesh.id() == m_currentMesh)
        {
            return m_boundMeshIndices;
        }
        return countIndices(mesh);
    }
    // Where the instance batch opens a segment.
    void recordInstanceUpload() { record(m_kinds.uploadInstances); }

    const Array<Camera>& cameras() const { return m_cameras; }
    const Array<Texture>& keptTextures() const { return m_keptTextures; }
    const Array<VertexShader>& keptVertexShaders() const { return m_keptVertexShaders; }
    const Array<PixelShader>& keptPixelShaders() const { return m_keptPixelShaders; }
    const Array<Mesh>& keptMeshes() const { return m_keptMeshes; }
    const Array<Float4>& constants() const { return m_constants; }
    // In the order of the constants commands.
    const Array<ConstantBufferBase>& keptConstantBuffers() const { return m_keptConstantBuffers; }
    int32 vertexMode() const { return m_vertexMode; }
    int32 pixelMode() const { return m_pixelMode; }

protected:
    Command3DList(const Command3DVocabulary& kinds, BlendState blend, DepthStencilState depthStencil);

    void record(int32 kind, std::initializer_list<uint32> payload = {});
    void recordRect(int32 kind, const Rect& rect);
    void recordFloat4(int32 kind, const Float4& value);
    // The command last recorded, to merge into; null for an empty list.
    Command3D* lastCommand() { return m_commands.empty() ? nullptr : &m_commands.back(); }
    // The parts of a reset, in the order both vocabularies keep: an empty
    // list that starts with its start marker and its one camera, the five
    // states, the samplers (pixel stage first), every texture slot empty,
    // both shader stages unset, the null mesh, no constants.
    void restartWithTopCamera();
    void recordStates();
    void recordSamplers();
    void recordEmptyTextures();
    void recordUnsetShaders();
    void recordNullMesh();
    void dropConstants();
    // Records the shader modes where they change.
    void recordModes(int32 vertexMode, int32 pixelMode);
    // Whether a draw in these modes would record no mode change.
    bool modesUnchanged(int32 vertexMode, int32 pixelMode) const
    {
        return (vertexMode == m_vertexMode || m_vertexMode == m_kinds.customVertexMode) &&
               (pixelMode == m_pixelMode || m_pixelMode == m_kinds.customPixelMode);
    }

private:
    // The modes where they change, then a draw of its own: there was
    // nothing to merge into.
    void recordNewDraw(uint32 startIndex, uint32 indexCount, int32 vertexMode, int32 pixelMode);
    uint32 countIndices(const Mesh& mesh);
    void bindOtherMesh(const Mesh& mesh);
    void recordSampler(ShaderStage stage, uint32 slot);
    void recordTexture(ShaderStage stage, uint32 slot);

    const Command3DVocabulary& m_kinds;
    Array<Command3D> m_commands;
    Array<Camera> m_cameras{Camera()};
    BlendState m_blend;
    RasterizerState m_rasterizer = RasterizerState::FilledBackCull;
    DepthStencilState m_depthStencil;
    uint8 m_stencilReference = 0;
    Rect m_scissor{0, 0, 0, 0};
    SamplerStateArray m_vertexSamplers;
    SamplerStateArray m_pixelSamplers;
    std::array<uint32, Slots> m_pixelTextures{};
    std::array<uint32, Slots> m_vertexTextures{};
    Array<Texture> m_keptTextures;
    int32 m_vertexMode;
    int32 m_pixelMode;
    Array<VertexShader> m_keptVertexShaders;
    Array<PixelShader> m_keptPixelShaders;
    uint32 m_currentMesh = 0;
    bool m_boundMeshCounted = false;
    uint32 m_boundMeshIndices = 0;
    Array<Mesh> m_keptMeshes;
    Array<Float4> m_constants;
    Array<ConstantBufferBase> m_keptConstantBuffers;
};

} // namespace sorv
