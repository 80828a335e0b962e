#pragma once
// The immediate context on OpenGL 4.5. The pipeline state stays as the
// setters leave it; each draw applies what changed since the last one.
// Conventions kept from the layer's model: clip space and depth range set
// with glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE), so texture row 0 is the
// top row everywhere and nothing is flipped until present; all drawing goes
// into framebuffer objects.

#include "platform/gpu/DeviceContext.hpp"
#include "platform/gpu/gl/GLCore.hpp"
#include "platform/gpu/gl/GLFramebuffers.hpp"
#include "platform/gpu/gl/GLPrograms.hpp"
#include "platform/gpu/gl/GLStateCache.hpp"

#include <memory>
#include <optional>

namespace sorv::platform::gpu::gl {

class GLBuffer;
class GLTexture;

class GLDeviceContext final : public DeviceContext
{
public:
    // The context must be current.
    explicit GLDeviceContext(std::shared_ptr<GLCore> core);
    ~GLDeviceContext() override;

    void draw(std::uint32_t vertexCount, std::uint32_t startVertex) override;
    void drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) override;
    void drawInstanced(std::uint32_t vertexCountPerInstance, std::uint32_t instanceCount, std::uint32_t startVertex,
                       std::uint32_t startInstance) override;
    void drawIndexedInstanced(std::uint32_t indexCountPerInstance, std::uint32_t instanceCount,
                              std::uint32_t startIndex, std::int32_t baseVertex, std::uint32_t startInstance) override;
    void clearRenderTargetView(RenderTargetView& view, const std::array<float, 4>& color) override;
    void clearDepthStencilView(DepthStencilView& view, std::uint32_t clearFlags, float depth,
                               std::uint8_t stencil) override;
    [[nodiscard]] Result map(Resource& resource, std::uint32_t subresource, MapType type, std::uint32_t mapFlags,
                             MappedSubresource* mapped) override;
    void unmap(Resource& resource, std::uint32_t subresource) override;
    void updateSubresource(Resource& resource, std::uint32_t subresource, const Box* box, const void* data,
                           std::uint32_t rowPitch, std::uint32_t depthPitch) override;
    void copyResource(Resource& destination, Resource& source) override;
    void copySubresourceRegion(Resource& destination, std::uint32_t destinationSubresource, std::uint32_t x,
                               std::uint32_t y, std::uint32_t z, Resource& source, std::uint32_t sourceSubresource,
                               const Box* sourceBox) override;
    void flush() override;
    std::optional<std::array<float, 4>> clearedColor(const Texture2D& texture) const override;

    // Shows the texture in the window's framebuffer, top row at the top,
    // scaled to the drawable size.
    void presentTexture(GLTexture& texture, int drawableWidth, int drawableHeight);
    // Deletes what objects retired and forgets cache entries built on them.
    void collect();

    // The driver calls made since the last take (a frame's, when taken
    // once a frame), for seeing what a frame costs.
    GLCallCounts takeCallCounts() { return m_cache.takeCounts(); }

protected:
    void stateChanged(StateGroup group) override;

private:
    enum Dirty : std::uint32_t
    {
        Framebuffer = 1u << 0,
        ProgramBinding = 1u << 1,
        VertexInput = 1u << 2,
        Resources = 1u << 3,
        ConstantBuffers = 1u << 4,
        Rasterizer = 1u << 5,
        Viewports = 1u << 6,
        Scissor = 1u << 7,
        Blending = 1u << 8,
        DepthStencil = 1u << 9,
        Everything = (1u << 10) - 1,
    };

    // Applies what changed; false when the draw cannot happen.
    bool prepareDraw();
    // Whether the draw tests or writes the bound depth-stencil view. One
    // that does neither draws without it, so a view that has no memory yet
    // (the 2D scene's) takes none and keeps the clear it was given.
    bool drawsOnDepthStencil() const;
    bool usable();
    void applyVertexInput();
    void applyResources();
    void applyConstantBuffers();
    void applyRasterizer();
    void applyViewports();
    void applyScissor();
    void applyBlending();
    void applyDepthStencil();
    // Gives a texture that has no memory yet its memory, and the clears
    // it was given meanwhile.
    void realize(GLTexture& texture);
    // The same before something other than a clear writes to it.
    void written(GLTexture& texture);
    // The buffer's name, its memory taken first when it has none yet.
    GLuint realize(GLBuffer& buffer);
    GLuint bufferName(const std::shared_ptr<Buffer>& buffer);
    void clearColor(GLTexture& texture, std::uint32_t level, const std::array<float, 4>& color);
    void clearDepthStencil(GLTexture& texture, std::uint32_t level, std::optional<float> depth,
                           std::optional<std::uint8_t> stencil);
    void copyTextureRegion(GLTexture& destination, std::uint32_t destinationLevel, std::uint32_t x, std::uint32_t y,
                           GLTexture& source, std::uint32_t sourceLevel, const Box& box);

    std::shared_ptr<GLCore> m_core;
    GLFramebuffers m_framebuffers;
    GLPrograms m_programs;
    GLStateCache m_cache;
    std::uint32_t m_dirty = Everything;
    GLuint m_framebuffer = 0;
    bool m_framebufferHasDepthStencil = false;
    const Program* m_program = nullptr;
    GLuint m_emptyVertexArray = 0;
    GLuint m_defaultSampler = 0;
};

} // namespace sorv::platform::gpu::gl
