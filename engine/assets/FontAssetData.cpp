/*
 * Makes the font from size, family and variant on the first preload and keeps it for later calls;
 * hooks can take over the preload and update steps.
 */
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
    if (!font.isEmpty())
    {
        return true;
    }
    // The hook's result is returned as it is, without checking that font was filled.
    if (preloadHook)
    {
        return preloadHook(*this);
    }
    font = Font(size, family, variant);
    return !font.isEmpty();
}

bool FontAssetData::update()
{
    // Both the flag and a hook are needed; otherwise the update counts as successful.
    if ((flags & AssetFlags::ReloadOnChange) == 0 || !updateHook)
    {
        return true;
    }
    return updateHook(*this);
}

bool FontAssetData::release()
{
    return releaseHeld(font);
}

} // namespace sorv
