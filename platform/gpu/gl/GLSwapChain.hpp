#pragma once
// The swap chain of the device's window. Its back buffer is an ordinary
// texture; present copies it into the window turned the right way up and
// swaps. When the driver answers swaps at once although a sync interval
// is asked for (a virtual display), present waits out the refresh period
// itself.

#include "platform/gpu/FramePacer.hpp"
#include "platform/gpu/SwapChain.hpp"
#include "platform/gpu/gl/GLDevice.hpp"

#include <memory>

namespace sorv::platform::gpu::gl {

class GLSwapChain final : public SwapChain
{
public:
    GLSwapChain(std::shared_ptr<GLDevice> device, const SwapChainDesc& desc);

    // Makes the back buffer; false when the description cannot be honoured.
    Result makeBuffer();

    [[nodiscard]] Result present(std::uint32_t syncInterval, std::uint32_t flags) override;
    Created<Texture2D> getBuffer(std::uint32_t index) override;
    Result resizeBuffers(std::uint32_t bufferCount, std::uint32_t width, std::uint32_t height, Format format,
                         std::uint32_t flags) override;
    Result resizeTarget(const ModeDesc& mode) override;
    Result getDesc(SwapChainDesc* desc) override;
    Result setFullscreenState(bool fullscreen) override;

private:
    std::shared_ptr<GLDevice> m_device;
    SwapChainDesc m_desc;
    std::shared_ptr<Texture2D> m_buffer;
    std::int64_t m_swapInterval = -1; // what the driver was last asked for
    FramePacer m_pacer;
};

} // namespace sorv::platform::gpu::gl
