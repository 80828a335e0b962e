#pragma once
// A shared handle on a texture of the texture component; id 0 is the null
// texture (16 x 16 yellow). Copies share the id; the last copy releases it
// while the engine and its texture component exist. A texture that cannot
// be made is the null texture (the cause is logged).

#include "engine/core/Array.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Size.hpp"
#include "engine/core/SorvantHandle.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/graphics/TextureFormat.hpp"
#include "engine/graphics/TextureOption.hpp"

namespace sorv {

class Image;
struct TextureSlice;

class Texture
{
public:
    struct Handle
    {
        static void Release(uint32 id);
    };

    // The null texture.
    Texture() = default;
    // From an image file or embedded resource; counted as an asset creation
    // by the profiler even when the file cannot be read.
    Texture(const FilePath& path, TextureOption option);
    // One image a mip level, level 0 first, each half the size of the one before.
    Texture(const Array<Image>& levels, TextureOption option);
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

    // The pixel rectangle drawn at its own size.
    TextureSlice region(double x, double y, double w, double h) const;
    TextureSlice region(const RectF& rect) const;
    // w x h pixels from the top-left corner, one texel a pixel; beyond the
    // texture's edge the sampler's addressing decides what is drawn.
    TextureSlice tiled(double w, double h) const;
    TextureSlice tiled(const Vec2& size) const;
    // The whole texture drawn at w x h.
    TextureSlice stretched(double w, double h) const;
    TextureSlice stretched(const Vec2& size) const;

protected:
    // Wraps an id just made by the texture component.
    explicit Texture(uint32 id) : m_handle(id) {}

private:
    SharedHandle<Handle> m_handle;
};

} // namespace sorv

// Slices come with textures (TextureSlice needs Texture complete first).
#include "engine/graphics/TextureSlice.hpp"
