#pragma once
// The display mode a full-screen swap chain takes for a size.

#include "platform/gpu/SwapChain.hpp"

#include <optional>
#include <span>

namespace sorv {

// Among the modes of exactly that size, the one nearest 60 Hz, where a
// stretched mode costs nothing extra, an unspecified one 0.0001 and any
// other 0.0002; the first of equal modes wins. Nothing when no mode has
// the size.
std::optional<platform::gpu::ModeDesc> ChooseDisplayMode(std::span<const platform::gpu::ModeDesc> modes, uint32_t width,
                                                         uint32_t height);

} // namespace sorv
