#pragma once
// A font asset (group "Font"): how to make the font, and the font once it
// is made. Font files are not watched; a reload is the update hook's
// affair. A font that could not be made is tried again on the next fetch.

#include "engine/assets/AssetData.hpp"
#include "engine/core/Types.hpp"
#include "engine/text/Font.hpp"

namespace sorv {

class FontAssetData final : public AssetData<FontAssetData>
{
public:
    FontAssetData(int32 size, const String& family, FontVariant variant = FontVariant::Plain,
                  const Array<String>& tags = {}, uint32 flags = 0, Hook preloadHook = {}, Hook updateHook = {},
                  Hook releaseHook = {});

    [[nodiscard]] bool preload() override;
    bool update() override;
    bool release() override;

    int32 size;
    String family;
    FontVariant variant;
    // The null font until preloaded; copies of the data share it.
    Font font;
};

} // namespace sorv
