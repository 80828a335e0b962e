#pragma once
// The swap chain of a window: its back buffer is an ordinary texture that
// present shows in the window.

#include "platform/gpu/NativeWindow.hpp"
#include "platform/gpu/Objects.hpp"
#include "platform/gpu/Result.hpp"

#include <cstdint>

namespace sorv::platform::gpu {

struct Rational
{
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 1;
};

enum class ModeScaling : std::uint32_t
{
    Unspecified = 0,
    Centered = 1,
    Stretched = 2,
};

struct ModeDesc
{
    std::uint32_t width = 0; // 0: the window's client width
    std::uint32_t height = 0;
    Rational refreshRate;
    Format format = Format::R8G8B8A8_Unorm;
    std::uint32_t scanlineOrdering = 0;
    ModeScaling scaling = ModeScaling::Unspecified;
};

namespace BufferUsage {
inline constexpr std::uint32_t ShaderInput = 0x10;
inline constexpr std::uint32_t RenderTargetOutput = 0x20;
} // namespace BufferUsage

namespace SwapChainFlag {
inline constexpr std::uint32_t AllowModeSwitch = 0x2;
} // namespace SwapChainFlag

enum class SwapEffect : std::uint32_t
{
    Discard = 0,
};

namespace PresentFlag {
// Only tells whether the window can be seen; presents nothing.
inline constexpr std::uint32_t Test = 0x1;
} // namespace PresentFlag

struct SwapChainDesc
{
    ModeDesc bufferDesc;
    SampleDesc sampleDesc;
    std::uint32_t bufferUsage = BufferUsage::RenderTargetOutput;
    std::uint32_t bufferCount = 1;
    NativeWindow outputWindow;
    bool windowed = true;
    SwapEffect swapEffect = SwapEffect::Discard;
    std::uint32_t flags = 0;
};

class SwapChain
{
public:
    virtual ~SwapChain() = default;
    // syncInterval 0 presents at once, n after the n-th display refresh.
    // Result::Occluded: the window cannot be seen (nothing was shown).
    [[nodiscard]] virtual Result present(std::uint32_t syncInterval, std::uint32_t flags) = 0;
    // Only buffer 0.
    virtual Created<Texture2D> getBuffer(std::uint32_t index) = 0;
    // Result::InvalidCall while the old buffer or a view of it is still held.
    // Width or height 0 takes the window's; Format::Unknown keeps the format.
    virtual Result resizeBuffers(std::uint32_t bufferCount, std::uint32_t width, std::uint32_t height, Format format,
                                 std::uint32_t flags) = 0;
    // Asks for the target (the window or the display mode) of that size.
    virtual Result resizeTarget(const ModeDesc& mode) = 0;
    virtual Result getDesc(SwapChainDesc* desc) = 0;
    virtual Result setFullscreenState(bool fullscreen) = 0;
};

} // namespace sorv::platform::gpu
