#pragma once
// Renderer2DCommandList: the 2D renderer's record of one frame. Setters
// compare with the value the list holds and record a command only when it
// changes; consecutive draws with nothing between them merge into one.

#include "engine/core/Mat3x2.hpp"
#include "engine/core/Rect.hpp"
#include "engine/graphics/BlendState.hpp"
#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/DepthStencilState.hpp"
#include "engine/graphics/PixelShader.hpp"
#include "engine/graphics/RasterizerState.hpp"
#include "engine/graphics/RenderTexture.hpp"
#include "engine/graphics/SamplerStateArray.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/graphics/VertexShader.hpp"
#include "engine/graphics/renderer2d/Renderer2DCommand.hpp"

#include <initializer_list>
#include <vector>

namespace sorv {

class Renderer2DCommandList
{
public:
    static constexpr uint32 TextureSlots = 8;
    static constexpr uint32 MaxQuads = 10000;
    static constexpr uint32 MaxConstantValues = 4096;

    // One float4 of shader constants, aligned as a constant buffer row.
    struct alignas(16) ConstantValue
    {
        float xyzw[4];
    };

    // Empties the list and records the full current state, so that a frame
    // replays the same whatever the device holds: transform, depth, blend,
    // rasterizer, depth-stencil, stencil reference, scissor, the samplers,
    // texture id 0 on every slot, both shader modes unset and the upload of
    // the first batch. `screen` becomes the current target.
    void reset(const RenderTexture& screen);

    const std::vector<Renderer2DCommand>& commands() const { return m_commands; }

    void setTransform(const Mat3x2& transform);
    void setDepth(uint16 depth);
    void setBlend(BlendState state);
    void setRasterizer(RasterizerState state);
    // A change of the stencil-only flag chooses the pixel shader again.
    void setDepthStencil(DepthStencilState state);
    void setStencilReference(uint8 reference);
    void setScissor(const Rect& rect);
    // Stage 0 vertex, 1 pixel; other stages and slots above 7 are ignored.
    void setSampler(uint32 stage, uint32 slot, SamplerState state);
    // Inline: a textured draw sets its texture first, mostly the one bound.
    void setTexture(uint32 stage, uint32 slot, const Texture& texture)
    {
        if (stage == 1 && slot == 0 && isPixelTexture(texture))
        {
            return;
        }
        setTextureOfSlot(stage, slot, texture);
    }
    // Whether the texture is the one on the pixel stage's slot 0.
    bool isPixelTexture(const Texture& texture) const { return texture.id() == m_psTextureIds[0]; }
    // The device unbinds every shader resource on a target switch, so every
    // slot counts as empty afterwards and the next set of a texture binds
    // it again.
    void setTarget(const RenderTexture& target);
    void recordUploadBatch();
    // Every drawing operation ends with this.
    // Inline: most draws merge into the draw before them.
    void recordDraw(uint32 indexCount, Renderer2DVertexMode vertexMode, Renderer2DPixelMode pixelMode)
    {
        if (mergesDraw(vertexMode, pixelMode))
        {
            mergeDraw(indexCount);
            return;
        }
        recordDrawAfterChange(indexCount, vertexMode, pixelMode);
    }
    // Whether a draw with these modes would merge into the last command,
    // recording nothing else; then mergeDraw() records it.
    bool mergesDraw(Renderer2DVertexMode vertexMode, Renderer2DPixelMode pixelMode) const
    {
        return DrawModes(vertexMode, pixelMode) == m_mergingDrawModes;
    }
    void mergeDraw(uint32 indexCount) { m_commands.back().payload[0] += indexCount; }

    const Mat3x2& transform() const { return m_transform; }
    float scale() const { return m_scale; }
    uint16 depth() const { return m_depth; }
    BlendState blend() const { return m_blend; }
    RasterizerState rasterizer() const { return m_rasterizer; }
    DepthStencilState depthStencil() const { return m_depthStencil; }
    uint8 stencilReference() const { return m_stencilReference; }
    const Rect& scissor() const { return m_scissor; }
    const SamplerStateArray& samplers(uint32 stage) const { return stage == 0 ? m_vsSamplers : m_psSamplers; }
    const RenderTexture& target() const { return m_target; }
    Renderer2DPixelMode pixelMode() const { return m_pixelMode; }

    // Custom shaders. A push while a custom shader of that stage is active
    // is refused (no nesting); a pop leaves the stage unset, so that the
    // next built-in draw chooses its shader again.
    bool pushCustomVS(const VertexShader& shader);
    void popCustomVS();
    bool pushCustomPS(const PixelShader& shader);
    void popCustomPS();
    // count quads drawn by the custom vertex shader from the prebuilt quad
    // indices. Refused above MaxQuads and without a custom vertex shader.
    bool recordQuads(uint32 count, Renderer2DPixelMode pixelMode);
    // count float4 values for the buffer at the stage's slot, copied now
    // and uploaded at replay. Refused for data that is null or not 16-byte
    // aligned, and above MaxConstantValues.
    bool recordConstants(uint32 stage, uint32 slot, const ConstantBufferBase& buffer,
                         const ShaderConstants::Float4* data, uint32 count);
    Renderer2DVertexMode vertexMode() const { return m_vertexMode; }
    // The custom vertex shader in use; empty when there is none.
    VertexShader customVS() const
    {
        return m_vertexMode == Renderer2DVertexMode::Custom ? m_customVSInUse.back() : VertexShader();
    }
    const std::vector<ConstantValue>& constantData() const { return m_constantData; }
    // In the order of the SetConstants commands.
    const std::vector<ConstantBufferBase>& constantBuffers() const { return m_constantBuffersInUse; }

private:
    static constexpr uint64 DrawModes(Renderer2DVertexMode vertexMode, Renderer2DPixelMode pixelMode)
    {
        return uint64{static_cast<uint32>(vertexMode)} << 32 | static_cast<uint32>(pixelMode);
    }
    static constexpr uint64 NoMergingDraw = ~uint64{0};

    void setTextureOfSlot(uint32 stage, uint32 slot, const Texture& texture);
    void recordDrawAfterChange(uint32 indexCount, Renderer2DVertexMode vertexMode, Renderer2DPixelMode pixelMode);
    void record(Renderer2DCommandKind kind, std::initializer_list<uint32> payload = {});
    void recordTransform();
    void recordSampler(uint32 stage, uint32 slot);
    void recordTexture(uint32 stage, uint32 slot);

    std::vector<Renderer2DCommand> m_commands;
    // The wanted modes of a draw that merges into the last command, which
    // is then a draw; any other command recorded after it ends the merge.
    uint64 m_mergingDrawModes = NoMergingDraw;
    Mat3x2 m_transform;
    float m_scale = 1.0f;
    uint16 m_depth = 0;
    BlendState m_blend = BlendState::AlphaBlend;
    RasterizerState m_rasterizer = RasterizerState::FilledNoCull;
    DepthStencilState m_depthStencil = DepthStencilState::Preset(0);
    uint8 m_stencilReference = 0;
    Rect m_scissor{0, 0, 0, 0};
    SamplerStateArray m_vsSamplers;
    SamplerStateArray m_psSamplers;
    Renderer2DVertexMode m_vertexMode = Renderer2DVertexMode::Unset;
    Renderer2DPixelMode m_pixelMode = Renderer2DPixelMode::Unset;
    std::array<uint32, TextureSlots> m_psTextureIds{};
    std::array<uint32, TextureSlots> m_vsTextureIds{};
    RenderTexture m_target;
    // Keep what the commands name alive until the list has been replayed.
    std::vector<Texture> m_texturesInUse;
    std::vector<VertexShader> m_customVSInUse;
    std::vector<PixelShader> m_customPSInUse;
    std::vector<ConstantValue> m_constantData;
    std::vector<ConstantBufferBase> m_constantBuffersInUse;
};

// The distance between the images of (1, 1) and (0, 0), over sqrt 2: 1 for
// the identity and for any rotation.
float TransformScale(const Mat3x2& transform);

} // namespace sorv
