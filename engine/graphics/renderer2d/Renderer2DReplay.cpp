/*
 * Plays a recorded command list back onto the device. run binds the shared state once, then hands
 * each command to replay, whose switch either sets a piece of state or issues a draw. Placement in
 * the batch buffers, transform, depth, target size and the stencil-only flag are kept in members
 * between commands, so a command's effect depends on those before it. Transform, depth and target
 * size share one constant buffer that is uploaded whole when one of them changes. The counters
 * start from their member initialisers and run does not reset them, so an object serves a single
 * run.
 */
#include "engine/graphics/renderer2d/Renderer2DReplay.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/D3D11BlendState.hpp"
#include "engine/graphics/D3D11DepthStencilState.hpp"
#include "engine/graphics/D3D11RasterizerState.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/D3D11SamplerState.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/graphics/InputLayout.hpp"
#include "engine/graphics/renderer2d/Renderer2DBatch.hpp"
#include "engine/graphics/renderer2d/Renderer2DCommandList.hpp"
#include "engine/graphics/renderer2d/SpriteConstants.hpp"
#include "platform/gpu/DeviceContext.hpp"

namespace sorv {

namespace gpu = platform::gpu;

namespace {

using E = SorvantEngine;
using Kind = Renderer2DCommandKind;

// Built-in pixel shaders for each pixel mode, without and with the
// stencil-only flag (which writes no colour, and for textures discards
// texels of alpha below one half).
constexpr uint32 ColourShader = 0;
constexpr uint32 NoOutputShader = 1;
constexpr uint32 TextureShader = 2;
constexpr uint32 TextureAlphaTestShader = 3;
constexpr uint32 AlphaTextureShader = 4;

SamplerState SamplerOf(const Renderer2DCommand& command)
{
    return {command.payload[0], command.payload[1]};
}

} // namespace

Renderer2DReplay::Renderer2DReplay(gpu::DeviceContext& context, ISorvantGraphics& graphics, Renderer2DBatch& batch,
                                   const InputLayout& spriteLayout, ConstantBufferBase& spriteConstants)
    : m_context(context), m_graphics(graphics), m_batch(batch), m_spriteLayout(spriteLayout),
      m_spriteConstants(spriteConstants)
{
}

int32 Renderer2DReplay::run(const Renderer2DCommandList& list)
{
    // Kept for setConstants, which takes its buffers and data from the list rather than from the
    // command alone.
    m_list = &list;
    bindPipeline();
    for (const Renderer2DCommand& command : list.commands())
    {
        replay(command);
    }
    return m_drawCalls;
}

// Sets what the commands take for granted. No sprite constants are uploaded here: they are first
// filled by a SetTransform, SetDepth or SetTarget command.
void Renderer2DReplay::bindPipeline()
{
    E::GetInputLayout()->set(m_spriteLayout);
    E::GetShader()->setConstantBuffer(0, 0, m_spriteConstants);
    D3D11RenderTarget& targets = m_graphics.getRenderTarget();
    m_targetSize = targets.getTargetSize();
    bindBatchBuffers();
    targets.setSceneTarget();
}

void Renderer2DReplay::bindBatchBuffers()
{
    // Slot 0 carries the batch's vertices; slots 1 and 2 are passed as null with zero stride, so
    // the sprite layout has a single vertex stream.
    const std::array<std::shared_ptr<gpu::Buffer>, 3> vertexBuffers{m_batch.vertexBuffer(m_pair), nullptr, nullptr};
    const std::array<uint32, 3> strides{sizeof(Vertex2D), 0, 0};
    const std::array<uint32, 3> offsets{0, 0, 0};
    m_context.iaSetVertexBuffers(0, vertexBuffers, strides, offsets);
    m_context.iaSetIndexBuffer(m_batch.indexBuffer(m_pair), gpu::Format::R32_Uint, 0);
}

// The meaning of the payload words depends on the kind: a texture command holds the id in word 0
// and the slot in word 1, while a sampler command needs two words for its state and holds the slot
// in word 2.
void Renderer2DReplay::replay(const Renderer2DCommand& command)
{
    const auto& words = command.payload;
    switch (command.kind)
    {
    case Kind::UploadBatch:
        uploadBatch();
        break;
    case Kind::Draw:
        draw(words[0]);
        break;
    case Kind::DrawQuads:
        drawQuads(words[0]);
        break;
    case Kind::SetTransform:
        m_transform = {command.floatAt(0), command.floatAt(1), command.floatAt(2),
                       command.floatAt(3), command.floatAt(4), command.floatAt(5)};
        uploadSpriteConstants();
        break;
    case Kind::SetDepth:
        // Keeps the low 16 bits, so the recorded depth has to lie in 0 to 65535; 65536 would
        // become 0.
        m_depth = static_cast<uint16>(words[0]);
        uploadSpriteConstants();
        break;
    case Kind::SetBlend:
        m_graphics.getBlendState().set(BlendState{words[0]});
        break;
    case Kind::SetRasterizer:
        m_graphics.getRasterizerState().set(RasterizerState{words[0], command.intAt(1)});
        break;
    case Kind::SetDepthStencil:
    {
        const DepthStencilState state{words[0], StencilState(words[1])};
        m_graphics.getDepthStencilState().set(state);
        // The flag is read only by setPixelMode and does not change the shader already bound, so
        // it takes effect at the next SetPixelMode command.
        m_stencilOnly = state.stencil.stencilOnly();
        break;
    }
    case Kind::SetStencilRef:
        m_graphics.getDepthStencilState().setStencilReference(static_cast<uint8>(words[0]));
        break;
    case Kind::SetScissor:
        m_graphics.getRasterizerState().setScissorRect(
            Rect{command.intAt(0), command.intAt(1), command.intAt(2), command.intAt(3)});
        break;
    case Kind::SetVSSampler:
        m_graphics.getSamplerState().setVS(words[2], SamplerOf(command));
        break;
    case Kind::SetPSSampler:
        m_graphics.getSamplerState().setPS(words[2], SamplerOf(command));
        break;
    case Kind::SetVSTexture:
        E::GetTexture()->setVS(words[1], words[0]);
        break;
    case Kind::SetPSTexture:
        E::GetTexture()->setPS(words[1], words[0]);
        break;
    case Kind::SetTarget:
        setTarget(words[0]);
        break;
    case Kind::SetBuiltinVS:
        // Other vertex modes bind nothing here; a custom vertex shader arrives through
        // SetCustomVS.
        if (static_cast<Renderer2DVertexMode>(words[0]) == Renderer2DVertexMode::Sprite)
        {
            E::GetShader()->setBuiltinVS(0);
        }
        break;
    case Kind::SetPixelMode:
        setPixelMode(static_cast<Renderer2DPixelMode>(words[0]));
        break;
    case Kind::SetCustomVS:
        E::GetShader()->setVS(words[0]);
        break;
    case Kind::SetCustomPS:
        E::GetShader()->setPS(words[0]);
        break;
    case Kind::SetConstants:
        setConstants(command);
        break;
    }
}

// Must run before the draws of its batch, since it sets the base vertex and start index they read
// from.
void Renderer2DReplay::uploadBatch()
{
    const auto placement = m_batch.upload();
    m_batchPlaced = placement.has_value();
    m_baseVertex = placement ? placement->baseVertex : 0;
    m_startIndex = placement ? placement->startIndex : 0;
    // Buffers are bound again only when the batch landed in another pair. After a failed upload
    // the old pair stays bound, and draw skips on m_batchPlaced instead.
    if (placement && placement->pair != m_pair)
    {
        m_pair = placement->pair;
        bindBatchBuffers();
    }
}

void Renderer2DReplay::draw(uint32 indexCount)
{
    if (!m_batchPlaced)
    {
        return;
    }
    m_context.drawIndexed(indexCount, m_startIndex, m_baseVertex);
    // Draws of one batch consume its indices in sequence: with a start index of 600, draws of 6
    // and 54 indices read from 600 and 606 and leave 660. The base vertex stays the same for the
    // whole batch.
    m_startIndex += indexCount;
    ++m_drawCalls;
}

void Renderer2DReplay::drawQuads(uint32 indexCount)
{
    // The custom vertex shader makes the corners from the vertex id; the
    // batch's data and layout come back for the draws after it.
    ISorvantInputLayout* layouts = E::GetInputLayout();
    m_context.iaSetIndexBuffer(m_batch.quadIndexBuffer(), gpu::Format::R32_Uint, 0);
    layouts->set(m_emptyLayout);
    // Reads the quad index buffer from its start and leaves m_startIndex alone, so the batch's
    // next draw continues where its last one ended. It needs no placed batch.
    m_context.drawIndexed(indexCount, 0, 0);
    bindBatchBuffers();
    layouts->set(m_spriteLayout);
}

// Words 0 and 1 choose the binding, word 2 is an offset into the list's constant data in elements,
// and word 3 is a count of ConstantValue elements, turned into bytes for the update.
void Renderer2DReplay::setConstants(const Renderer2DCommand& command)
{
    const auto& words = command.payload;
    // Buffers are taken in order, one for each SetConstants command, so the list must hold at
    // least as many buffers as such commands.
    ConstantBufferBase buffer = m_list->constantBuffers()[m_nextConstantBuffer++];
    E::GetShader()->setConstantBuffer(words[0], words[1], buffer);
    // A buffer that cannot be made or mapped keeps what it held, and the
    // replay draws on with that, as past any other failed GPU call.
    static_cast<void>(buffer.update(m_list->constantData().data() + words[2],
                                    words[3] * static_cast<uint32>(sizeof(Renderer2DCommandList::ConstantValue))));
}

void Renderer2DReplay::setTarget(uint32 textureId)
{
    D3D11RenderTarget& targets = m_graphics.getRenderTarget();
    if (textureId == targets.getBackBuffer().id())
    {
        // Drawing meant for the screen goes to the scene target, which
        // reaches the back buffer at the end of the frame.
        targets.setSceneTarget();
        m_targetSize = targets.getTargetSize();
    }
    else
    {
        ISorvantTexture* textures = E::GetTexture();
        m_targetSize = textures->getSize(textureId);
        targets.setCustomTarget(textures->getRenderTargetView(textureId), m_targetSize);
    }
    // The target size scales pixels to clip space, so the constants must follow each switch;
    // otherwise the next draw would be scaled for the previous target.
    uploadSpriteConstants();
}

// Chooses the built-in pixel shader from the mode and the current stencil-only flag. Both textured
// modes share the alpha test shader when only stencil is written, because their colour no longer
// matters.
void Renderer2DReplay::setPixelMode(Renderer2DPixelMode mode)
{
    ISorvantShader* shaders = E::GetShader();
    switch (mode)
    {
    case Renderer2DPixelMode::Colour:
        shaders->setBuiltinPS(m_stencilOnly ? NoOutputShader : ColourShader);
        break;
    case Renderer2DPixelMode::Texture:
        shaders->setBuiltinPS(m_stencilOnly ? TextureAlphaTestShader : TextureShader);
        break;
    case Renderer2DPixelMode::AlphaTexture:
        shaders->setBuiltinPS(m_stencilOnly ? TextureAlphaTestShader : AlphaTextureShader);
        break;
    case Renderer2DPixelMode::Custom:
    // Leaves the bound pixel shader in place; a custom one is set by SetCustomPS.
    case Renderer2DPixelMode::Unset:
        break;
    }
}

void Renderer2DReplay::uploadSpriteConstants()
{
    const ShaderConstants::Sprite sprite = SpriteConstants(m_transform, m_depth, m_targetSize);
    // As in setConstants: a failed upload leaves the previous constants.
    static_cast<void>(m_spriteConstants.update(&sprite, sizeof(sprite)));
}

} // namespace sorv
