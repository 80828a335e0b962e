#pragma once
// Renderer2DReplay: turns one frame's command list into device calls, in
// the recorded order, binding each batch's buffers where its UploadBatch
// stands.

#include "engine/core/Mat3x2.hpp"
#include "engine/core/Size.hpp"
#include "engine/graphics/InputLayout.hpp"
#include "engine/graphics/renderer2d/Renderer2DCommand.hpp"

namespace sorv {

namespace platform::gpu {
class DeviceContext;
}

class ConstantBufferBase;
class ISorvantGraphics;
class Renderer2DBatch;
class Renderer2DCommandList;

class Renderer2DReplay
{
public:
    Renderer2DReplay(platform::gpu::DeviceContext& context, ISorvantGraphics& graphics, Renderer2DBatch& batch,
                     const InputLayout& spriteLayout, ConstantBufferBase& spriteConstants);

    // The number of DrawIndexed calls made.
    int32 run(const Renderer2DCommandList& list);

private:
    void bindPipeline();
    void bindBatchBuffers();
    void replay(const Renderer2DCommand& command);
    void uploadBatch();
    void draw(uint32 indexCount);
    void drawQuads(uint32 indexCount);
    void setConstants(const Renderer2DCommand& command);
    void setTarget(uint32 textureId);
    void setPixelMode(Renderer2DPixelMode mode);
    void uploadSpriteConstants();

    platform::gpu::DeviceContext& m_context;
    ISorvantGraphics& m_graphics;
    Renderer2DBatch& m_batch;
    const InputLayout& m_spriteLayout;
    ConstantBufferBase& m_spriteConstants;
    // Bound while quads are drawn: they read no vertex data.
    const InputLayout m_emptyLayout;
    const Renderer2DCommandList* m_list = nullptr;
    std::size_t m_nextConstantBuffer = 0;
    Size m_targetSize;
    Mat3x2 m_transform;
    uint16 m_depth = 0;
    bool m_stencilOnly = false;
    // False while the open batch could not be uploaded: its draws would
    // read another batch's data, so they are skipped.
    bool m_batchPlaced = false;
    // The batch buffer pair bound.
    std::size_t m_pair = 0;
    int32 m_baseVertex = 0;
    uint32 m_startIndex = 0;
    int32 m_drawCalls = 0;
};

} // namespace sorv
