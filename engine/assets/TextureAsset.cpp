/*
 * Builds a texture from the one a registered asset holds, and adds or removes such assets in the
 * texture group.
 */
#include "engine/assets/TextureAsset.hpp"

#include "engine/assets/AssetAccess.hpp"
#include "engine/assets/AssetFlags.hpp"
#include "engine/assets/AssetGroups.hpp"

#include <memory>

namespace sorv {

TextureAsset::TextureAsset(const String& name)
    : Texture(AssetAccess::FetchHeld(AssetGroup::Texture(), name, &TextureAssetData::texture))
{
}

bool TextureAsset::Register(const String& name, const FilePath& path, int32 option, const Array<String>& tags,
                            uint32 flags)
{
    // The flags are used twice: stored in the asset for its later updates, and tested here to
    // decide whether it loads at once.
    return AssetAccess::Register(AssetGroup::Texture(), name,
                                 std::make_unique<TextureAssetData>(path, option, tags, flags),
                                 (flags & AssetFlags::PreloadOnRegister) != 0);
}

bool TextureAsset::Register(const String& name, const FilePath& path, const Array<String>& tags, uint32 flags)
{
    // The cast to int32 matches the overload that takes an option.
    return Register(name, path, static_cast<int32>(TextureOption::Mipped), tags, flags);
}

void TextureAsset::Unregister(const String& name)
{
    // Without a registry there is nothing to remove, so the call does nothing.
    if (ISorvantAsset* registry = AssetAccess::Registry())
    {
        registry->unregister(AssetGroup::Texture(), name);
    }
}

} // namespace sorv
