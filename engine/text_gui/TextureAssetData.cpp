/*
 * Loads, reloads and frees one texture, and lets a hook take the place of each step. preload makes
 * the texture and then starts the watch on its file, update asks that watch whether to load again,
 * and release empties the texture. Whether the texture is empty is the state they share: it
 * decides if preload has work to do and if update may reload.
 */
#include "engine/text_gui/TextureAssetData.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/text_gui/AssetFileWatch.hpp"
#include "engine/text_gui/AssetFlags.hpp"

#include <utility>

namespace sorv
{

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
    if (!texture.isEmpty())
    {
        return true;
    }
    if (preloadHook)
    {
        return preloadHook(*this);
    }
    // A missing file is the program's affair: no line of ours.
    if (!FileSystem::Exists(path))
    {
        return false;
    }
    texture = load();
    if (texture.isEmpty())
    {
        return false;
    }
    AssetFileWatch::Start(monitor, path);
    return true;
}

bool TextureAssetData::update()
{
    if ((flags & AssetFlags::ReloadOnChange) == 0)
    {
        return true;
    }
    // The hook runs only with ReloadOnChange set; without the flag update has already returned.
    if (updateHook)
    {
        return updateHook(*this);
    }
    // A texture never loaded is not reloaded.
    if (texture.isEmpty() || path.isEmpty())
    {
        return true;
    }
    if (AssetFileWatch::TakeModification(monitor))
    {
        texture = load();
        AssetFileWatch::Start(monitor, path);
    }
    // False right after a failed reload; the next update finds the texture empty and returns true.
    return !texture.isEmpty();
}

bool TextureAssetData::release()
{
    if (releaseHook)
    {
        return releaseHook(*this);
    }
    // The watch stays.
    texture.release();
    return true;
}

} // namespace sorv
