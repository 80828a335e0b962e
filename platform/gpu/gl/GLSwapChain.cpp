/*
 * Keeps a single texture as the window's back buffer and moves its contents to the window on
 * present. The constructor only stores the description and the display's refresh rate, so
 * makeBuffer has to succeed before present, which dereferences m_buffer. resizeBuffers drops the
 * texture and runs makeBuffer again; m_desc carries size and format between them and is what
 * getDesc reports.
 */
#include "platform/gpu/gl/GLSwapChain.hpp"

#include "platform/gpu/gl/GLObjects.hpp"

#include <thread>

namespace sorv::platform::gpu::gl {

GLSwapChain::GLSwapChain(std::shared_ptr<GLDevice> device, const SwapChainDesc& desc)
    : m_device(std::move(device)), m_desc(desc)
{
    SDL_DisplayMode mode{};
    // SDL gives a refresh rate of 0 when it does not know it; the pacer then keeps the rate it
    // started with.
    if (SDL_GetWindowDisplayMode(m_device->window(), &mode) == 0 && mode.refresh_rate > 0)
    {
        m_pacer.setRefreshRate(mode.refresh_rate);
    }
}

Result GLSwapChain::makeBuffer()
{
    int drawableWidth = 0;
    int drawableHeight = 0;
    if (m_device->core().windowAlive())
    {
        SDL_GL_GetDrawableSize(m_device->window(), &drawableWidth, &drawableHeight);
    }
    // Zero asks for the window's own size, and the size found is written back: 0 x 0 on a 1280 x
    // 720 drawable is stored as 1280 x 720. Without a live window the drawable stays 0, and max
    // makes it 1.
    if (m_desc.bufferDesc.width == 0)
    {
        m_desc.bufferDesc.width = static_cast<std::uint32_t>(std::max(drawableWidth, 1));
    }
    if (m_desc.bufferDesc.height == 0)
    {
        m_desc.bufferDesc.height = static_cast<std::uint32_t>(std::max(drawableHeight, 1));
    }
    const Format format = m_desc.bufferDesc.format;
    if (m_desc.sampleDesc.count != 1 || m_desc.bufferCount == 0 ||
        (format != Format::R8G8B8A8_Unorm && format != Format::B8G8R8A8_Unorm))
    {
        return Result::InvalidArg;
    }
    Texture2DDesc texture;
    texture.width = m_desc.bufferDesc.width;
    texture.height = m_desc.bufferDesc.height;
    texture.format = format;
    texture.bindFlags = ((m_desc.bufferUsage & BufferUsage::ShaderInput) ? BindFlag::ShaderResource : 0) |
                        ((m_desc.bufferUsage & BufferUsage::RenderTargetOutput) ? BindFlag::RenderTarget : 0);
    Created<Texture2D> created = m_device->createTexture2D(texture, {});
    if (!created)
    {
        return created.result;
    }
    m_buffer = std::move(created.object);
    return Result::Ok;
}

Result GLSwapChain::present(std::uint32_t syncInterval, std::uint32_t flags)
{
    if (!m_device->core().isCurrent() || !m_device->core().windowAlive())
    {
        return Result::InvalidCall;
    }
    SDL_Window* window = m_device->window();
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0)
    {
        return Result::Occluded;
    }
    // Placed after the minimized check, so a test present still reports Occluded, but before
    // anything is drawn or swapped.
    if ((flags & PresentFlag::Test) != 0)
    {
        return Result::Ok;
    }
    // The driver is asked only on a change. The first present gets through for any interval, since
    // an unsigned 32-bit value never equals the initial -1.
    if (m_swapInterval != syncInterval)
    {
        SDL_GL_SetSwapInterval(static_cast<int>(syncInterval));
        m_swapInterval = syncInterval;
    }
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    m_device->context().presentTexture(static_cast<GLTexture&>(*m_buffer), drawableWidth, drawableHeight);
    SDL_GL_SwapWindow(window);
    // Measured after the swap has returned, so time the driver already spent waiting is not waited
    // again.
    const FramePacer::Clock::duration wait = m_pacer.afterSwap(FramePacer::Clock::now(), syncInterval);
    if (wait > FramePacer::Clock::duration::zero())
    {
        std::this_thread::sleep_for(wait);
    }
    return Result::Ok;
}

Created<Texture2D> GLSwapChain::getBuffer(std::uint32_t index)
{
    if (index != 0)
    {
        return Failure<Texture2D>(Result::InvalidArg);
    }
    return {Result::Ok, m_buffer};
}

Result GLSwapChain::resizeBuffers(std::uint32_t bufferCount, std::uint32_t width, std::uint32_t height, Format format,
                                  std::uint32_t flags)
{
    // Views of the old buffer (or the buffer itself) still held elsewhere
    // would keep drawing into a texture the window no longer shows.
    if (m_buffer.use_count() > 1)
    {
        return Result::InvalidCall;
    }
    // Kept whole, because makeBuffer also writes into m_desc; on failure the old description is
    // put back and a buffer made from it.
    const SwapChainDesc previous = m_desc;
    if (bufferCount != 0)
    {
        m_desc.bufferCount = bufferCount;
    }
    m_desc.bufferDesc.width = width;
    m_desc.bufferDesc.height = height;
    if (format != Format::Unknown)
    {
        m_desc.bufferDesc.format = format;
    }
    m_desc.flags = flags;
    m_buffer.reset();
    if (const Result result = makeBuffer(); Failed(result))
    {
        m_desc = previous;
        makeBuffer();
        return result;
    }
    return Result::Ok;
}

Result GLSwapChain::resizeTarget(const ModeDesc& mode)
{
    // The window's size belongs to the window layer, which has already
    // resized it when this is asked; only a bad size is refused.
    return mode.width <= 16384 && mode.height <= 16384 ? Result::Ok : Result::InvalidArg;
}

Result GLSwapChain::getDesc(SwapChainDesc* desc)
{
    if (desc == nullptr)
    {
        return Result::InvalidArg;
    }
    *desc = m_desc;
    return Result::Ok;
}

Result GLSwapChain::setFullscreenState(bool fullscreen)
{
    if (!m_device->core().windowAlive())
    {
        return Result::InvalidCall;
    }
    if (SDL_SetWindowFullscreen(m_device->window(), fullscreen ? SDL_WINDOW_FULLSCREEN : 0) != 0)
    {
        return Result::Fail;
    }
    // Changed only once SDL has agreed, so a failed switch leaves the description as it was.
    m_desc.windowed = !fullscreen;
    return Result::Ok;
}

} // namespace sorv::platform::gpu::gl
