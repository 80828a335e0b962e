#pragma once
// A shared handle on a texture of the texture component; id 0 is the null
// texture (16 x 16 yellow). Copies share the id; the last copy releases it
// while the engine and its texture component exist.
//
// Not built yet (they come with the textures work): textures from image
// files and image arrays, dynamic textures, regions, tiling and slices.

#include "engine/core/Size.hpp"
#include "engine/core/SorvantHandle.hpp"
#include "engine/graphics/TextureFormat.hpp"

namespace sorv
{

class Texture
{
public:
    struct Handle
    {
        static void Release(uint32 id);
    };

    // The null texture.
    Texture() = default;
    virtual ~Texture() = default;
    Texture(const Texture&) = default;
    // Copies the handle only; this object keeps its own class.
    Texture& operator=(const Texture&) = default;

    Size size() const;
    int32 width() const { return size().x; }
    int32 height() const { return size().y; }
    TextureFormat format() const;
    uint32 id() const { return m_handle.id(); }
    bool isEmpty() const { return id() == 0; }
    // This object becomes the null texture; other copies keep theirs.
    void release() { m_handle.release(); }

protected:
    // Wraps an id just made by the texture component.
    explicit Texture(uint32 id) : m_handle(id) {}

private:
    SharedHandle<Handle> m_handle;
};

} // namespace sorv
