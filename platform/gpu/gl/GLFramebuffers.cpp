/*
 * Builds framebuffer objects on demand and caches them by the exact set of attached textures and
 * levels. The three lookups each fill a Key and pass it to find, which returns the cached name or
 * creates, checks and stores a new one. A set that GL rejects is stored as 0. Names handed out
 * earlier may be dead after forget or deleteAll, so callers must not keep them past those calls.
 */
#include "platform/gpu/gl/GLFramebuffers.hpp"

#include "platform/gpu/gl/GLObjects.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace sorv::platform::gpu::gl {
namespace {

// The serial is part of the identity because GL may reuse a deleted texture's name. The level is
// passed in since color and depth views have different descriptions.
template <class View> auto AttachmentOf(const View& view, std::uint32_t level)
{
    const auto& texture = static_cast<const GLTexture&>(*view.texture());
    return std::tuple{texture.serial(), texture.name(), level, DescribeFormat(texture.desc().format).stencil};
}

} // namespace

void GLFramebuffers::deleteAll()
{
    for (const auto& [key, framebuffer] : m_framebuffers)
    {
        if (framebuffer != 0)
        {
            glDeleteFramebuffers(1, &framebuffer);
        }
    }
    m_framebuffers.clear();
}

GLuint GLFramebuffers::forTargets(std::span<const std::shared_ptr<RenderTargetView>> colors,
                                  const DepthStencilView* depth)
{
    Key key;
    bool any = false;
    // Empty slots keep their place and slots past MaxRenderTargets are ignored: {A, null, B} fills
    // colors 0 and 2.
    for (std::size_t i = 0; i < colors.size() && i < MaxRenderTargets; ++i)
    {
        if (colors[i])
        {
            const auto [serial, name, level, stencil] = AttachmentOf(*colors[i], colors[i]->desc().mipSlice);
            key.colors[i] = {serial, name, level, stencil};
            any = true;
        }
    }
    if (depth != nullptr)
    {
        const auto [serial, name, level, stencil] = AttachmentOf(*depth, depth->desc().mipSlice);
        key.depth = {serial, name, level, stencil};
        any = true;
    }
    // With nothing attached, no cache entry is made.
    return any ? find(key) : 0;
}

GLuint GLFramebuffers::forColor(const Texture2D& texture, std::uint32_t level)
{
    const auto& glTexture = static_cast<const GLTexture&>(texture);
    Key key;
    key.colors[0] = {glTexture.serial(), glTexture.name(), level, false};
    return find(key);
}

GLuint GLFramebuffers::forDepth(const Texture2D& texture, std::uint32_t level)
{
    const auto& glTexture = static_cast<const GLTexture&>(texture);
    Key key;
    key.depth = {glTexture.serial(), glTexture.name(), level, DescribeFormat(texture.desc().format).stencil};
    return find(key);
}

GLuint GLFramebuffers::find(const Key& key)
{
    // A hit may be 0, so a rejected set is reported once and not rebuilt for each draw.
    if (const auto found = m_framebuffers.find(key); found != m_framebuffers.end())
    {
        return found->second;
    }
    GLuint framebuffer = 0;
    glCreateFramebuffers(1, &framebuffer);
    std::array<GLenum, MaxRenderTargets> drawBuffers{};
    GLsizei drawBufferCount = 0;
    for (std::size_t i = 0; i < MaxRenderTargets; ++i)
    {
        const Attachment& color = key.colors[i];
        drawBuffers[i] = GL_NONE;
        if (color.serial != 0)
        {
            glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i), color.name,
                                      static_cast<GLint>(color.level));
            drawBuffers[i] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
            // The count reaches to the last used slot, with GL_NONE in the gaps, so shader output
            // i still lands in attachment i. Colors in slots 0 and 2 give a count of 3.
            drawBufferCount = static_cast<GLsizei>(i + 1);
        }
    }
    // A depth-only set still passes one entry, GL_NONE.
    glNamedFramebufferDrawBuffers(framebuffer, std::max<GLsizei>(drawBufferCount, 1), drawBuffers.data());
    glNamedFramebufferReadBuffer(framebuffer, key.colors[0].serial != 0 ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    if (key.depth.serial != 0)
    {
        // The attachment point has to match the format: a texture without stencil at the combined
        // point would make the framebuffer incomplete.
        glNamedFramebufferTexture(framebuffer, key.depth.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  key.depth.name, static_cast<GLint>(key.depth.level));
    }
    const GLenum status = glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        m_core.report("framebuffer incomplete: status 0x" +
                      [&]
                      {
                          char text[16];
                          std::snprintf(text, sizeof text, "%04X", status);
                          return std::string(text);
                      }());
        glDeleteFramebuffers(1, &framebuffer);
        framebuffer = 0;
    }
    // Failures are stored too, and stay until forget drops one of their textures or deleteAll
    // clears the map.
    m_framebuffers.emplace(key, framebuffer);
    return framebuffer;
}

void GLFramebuffers::forget(std::span<const std::uint64_t> serials)
{
    if (serials.empty())
    {
        return;
    }
    const auto uses = [&](const Key& key)
    {
        // Serial 0 marks an empty slot and must not count as a match. One dead texture is enough
        // to drop the whole framebuffer.
        const auto dead = [&](const Attachment& a)
        { return a.serial != 0 && std::find(serials.begin(), serials.end(), a.serial) != serials.end(); };
        return dead(key.depth) || std::any_of(key.colors.begin(), key.colors.end(), dead);
    };
    for (auto it = m_framebuffers.begin(); it != m_framebuffers.end();)
    {
        if (uses(it->first))
        {
            if (it->second != 0)
            {
                glDeleteFramebuffers(1, &it->second);
            }
            // erase returns the next entry, so only the other branch advances.
            it = m_framebuffers.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

} // namespace sorv::platform::gpu::gl
