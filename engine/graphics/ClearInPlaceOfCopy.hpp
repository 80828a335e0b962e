#pragma once
// When the full-screen copy of the scene into the back buffer may be a
// clear of the back buffer instead: the scene holds nothing but one clear
// colour, and a clear of the back buffer stores what the copy would. The
// copy writes the scene's colour with an opaque alpha, so the two store the
// same bytes only where both are 8-bit linear RGBA of one sample each: the
// scene's clear rounds the colour to 8 bits once and the copy's write of
// that value rounds back to it exactly.

#include "platform/gpu/ResourceDesc.hpp"

#include <array>
#include <optional>

namespace sorv {

// The colour to clear the back buffer to, or nothing when only the copy
// gives the right pixels.
std::optional<std::array<float, 4>> ClearInPlaceOfCopy(const platform::gpu::Texture2DDesc& scene,
                                                       const platform::gpu::Texture2DDesc& backBuffer,
                                                       const std::optional<std::array<float, 4>>& sceneColor);

} // namespace sorv
