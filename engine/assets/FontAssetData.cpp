#include "engine/assets/FontAssetData.hpp"

#include "engine/assets/AssetFlags.hpp"

#include <utility>

namespace sorv {

FontAssetData::FontAssetData(int32 size, const String& family, FontVariant variant, const Array<String>& tags,
                             uint32 flags, Hook preloadHook, Hook updateHook, Hook releaseHook)
    : AssetData(tags, flags, std::move(preloadHook), std::move(updateHook), std::move(releaseHook)), size(size),
      family(family), variant(variant)
{
}

bool FontAssetData::preload()
{
    m_creationFailed = false;
    if (!font.isEmpty())
    {
        return true;
    }
    if (preloadHook)
    {
        return preloadHook(*this);
    }
    font = Font(size, family, variant);
    m_creationFailed = font.isEmpty();
    return !m_creationFailed;
}

bool FontAssetData::fetch()
{
    // Making the font again would only log its failure again (and count
    // one more creation) for every text drawn with it in every frame.
    return !m_creationFailed && preload();
}

bool FontAssetData::update()
{
    if ((flags & AssetFlags::ReloadOnChange) == 0 || !updateHook)
    {
        return true;
    }
    return updateHook(*this);
}

bool FontAssetData::release()
{
    m_creationFailed = false;
    return releaseHeld(font);
}

} // namespace sorv
