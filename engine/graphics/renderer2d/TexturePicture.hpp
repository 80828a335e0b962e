#pragma once
// A texture slice as a picture for the layers below graphics (the custom
// cursor), drawn through the engine's 2D renderer.

#include "engine/core/IPicture.hpp"
#include "engine/graphics/TextureSlice.hpp"

namespace sorv {

class TexturePicture final : public IPicture
{
public:
    explicit TexturePicture(TextureSlice slice) : m_slice(std::move(slice)) {}

    void draw(const Vec2& topLeft) const override;
    bool sameAs(const IPicture& other) const override;

private:
    TextureSlice m_slice;
};

inline Picture PictureOf(TextureSlice slice)
{
    return std::make_shared<TexturePicture>(std::move(slice));
}

} // namespace sorv
