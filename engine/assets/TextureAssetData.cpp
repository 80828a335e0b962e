/*
 * Hands a texture asset to the shared file-asset steps. Preload and update each pass the object,
 * its texture and a lambda around load(), so the path and option are turned into a texture only
 * when a step calls that lambda.
 */
#include "engine/assets/TextureAssetData.hpp"

#include "engine/assets/FileAssetSteps.hpp"

#include <utility>

namespace sorv {

TextureAssetData::TextureAssetData(const FilePath& path, int32 option, const Array<String>& tags, uint32 flags,
                                   Hook preloadHook, Hook updateHook, Hook releaseHook)
    : AssetData(tags, flags, std::move(preloadHook), std::move(updateHook), std::move(releaseHook)), path(path),
      option(option)
{
}

Texture TextureAssetData::load() const
{
    return Texture(path, static_cast<TextureOption>(option));
}

bool TextureAssetData::preload()
{
    return FileAssetSteps::Preload(*this, texture, [this] { return load(); });
}

bool TextureAssetData::update()
{
    // Unlike the lambda for Preload, which returns the new texture, this one assigns the member
    // itself.
    return FileAssetSteps::Update(*this, texture, [this] { texture = load(); });
}

bool TextureAssetData::release()
{
    return releaseHeld(texture);
}

} // namespace sorv
