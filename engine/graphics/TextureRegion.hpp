#pragma once
// Where the rectangle of a region transfer lands in a texture. Transfers
// write only inside the texture: these are the bounds they keep to.

#include "engine/core/Rect.hpp"
#include "engine/core/Types.hpp"

#include <optional>

namespace sorv {

struct TextureRegion
{
    uint32 x = 0;
    uint32 y = 0;
    uint32 width = 0;
    uint32 height = 0;

    bool isEmpty() const { return width == 0 || height == 0; }

    friend constexpr bool operator==(const TextureRegion&, const TextureRegion&) = default;
};

// The part of the rectangle inside a width x height texture; nothing when
// no texel of it is inside (it starts at or past an edge, ends before the
// origin, or has no area).
std::optional<TextureRegion> ClampRegion(const Rect& rect, uint32 width, uint32 height);

// The rectangle itself when it lies wholly inside the texture (an empty one
// included); nothing when it has a negative side or reaches past an edge.
std::optional<TextureRegion> RegionInside(const Rect& rect, uint32 width, uint32 height);

} // namespace sorv
