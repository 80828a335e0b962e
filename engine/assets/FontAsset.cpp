/*
 * Builds a font from the one a registered asset holds, and registers such assets.
 */
#include "engine/assets/FontAsset.hpp"

#include "engine/assets/AssetAccess.hpp"
#include "engine/assets/AssetFlags.hpp"
#include "engine/assets/AssetGroups.hpp"

#include <memory>

namespace sorv {

FontAsset::FontAsset(const String& name) : Font(AssetAccess::FetchHeld(AssetGroup::Font(), name, &FontAssetData::font))
{
}

bool FontAsset::Register(const String& name, const FontAssetData& data)
{
    // The registry gets its own copy, so later edits to the caller's size or family don't reach
    // it.
    return AssetAccess::Register(AssetGroup::Font(), name, std::make_unique<FontAssetData>(data),
                                 (data.flags & AssetFlags::PreloadOnRegister) != 0);
}

} // namespace sorv
