#pragma once
// Framebuffer objects for sets of views, made on first use and kept until
// a texture they draw into goes. Every drawing and clearing of the layer
// goes through one of them; the window's own framebuffer is only the
// target of present.

#include "platform/gpu/Objects.hpp"
#include "platform/gpu/gl/GLCore.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace sorv::platform::gpu::gl {

class GLFramebuffers
{
public:
    explicit GLFramebuffers(GLCore& core) : m_core(core) {}
    GLFramebuffers(const GLFramebuffers&) = delete;
    GLFramebuffers& operator=(const GLFramebuffers&) = delete;

    // 0 when nothing is attached or the set cannot be drawn into (reported).
    GLuint forTargets(std::span<const std::shared_ptr<RenderTargetView>> colors, const DepthStencilView* depth);
    GLuint forColor(const Texture2D& texture, std::uint32_t level);
    GLuint forDepth(const Texture2D& texture, std::uint32_t level);

    // Drops every framebuffer that uses a texture of these serials.
    void forget(std::span<const std::uint64_t> serials);
    // Deletes them all; the context must be current. (Without it they go
    // with the context.)
    void deleteAll();

private:
    struct Attachment
    {
        std::uint64_t serial = 0; // 0: empty
        GLuint name = 0;
        std::uint32_t level = 0;
        bool stencil = false;
        auto operator<=>(const Attachment&) const = default;
    };
    struct Key
    {
        std::array<Attachment, MaxRenderTargets> colors{};
        Attachment depth;
        auto operator<=>(const Key&) const = default;
    };

    GLuint find(const Key& key);

    GLCore& m_core;
    std::map<Key, GLuint> m_framebuffers;
};

} // namespace sorv::platform::gpu::gl
