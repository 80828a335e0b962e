#pragma once
// A picture that code below the graphics layer can hold and have drawn
// without knowing textures: the window's custom cursor holds one. The
// graphics layer makes them from textures (TexturePicture.hpp).

#include "engine/core/Vec2.hpp"

#include <memory>

namespace sorv {

class IPicture
{
public:
    virtual ~IPicture() = default;
    // Into the frame's 2D drawing, at its drawn size, untinted.
    virtual void draw(const Vec2& topLeft) const = 0;
    // The same picture: the same texture, rectangle and drawn size.
    virtual bool sameAs(const IPicture& other) const = 0;
};

using Picture = std::shared_ptr<const IPicture>;

// Both empty, or both the same picture.
inline bool SamePicture(const Picture& a, const Picture& b)
{
    return a == b || (a && b && a->sameAs(*b));
}

} // namespace sorv
