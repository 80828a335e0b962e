#pragma once
// A texture asset (group "Texture"): the image file it is made from, and
// the texture once it is made. A texture from a file on disk is watched
// from its first load; with ReloadOnChange its update makes it anew from
// the file when the file was modified. Handles taken before a reload keep
// the old texture.

#include "engine/assets/AssetData.hpp"
#include "engine/core/FileMonitor.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/Types.hpp"
#include "engine/graphics/Texture.hpp"

namespace sorv {

class TextureAssetData final : public AssetData<TextureAssetData>
{
public:
    TextureAssetData(const FilePath& path, int32 option, const Array<String>& tags = {}, uint32 flags = 0,
                     Hook preloadHook = {}, Hook updateHook = {}, Hook releaseHook = {});

    [[nodiscard]] bool preload() override;
    bool update() override;
    bool release() override;

    // A file path or an embedded resource ("/" and its number).
    FilePath path;
    // A TextureOption: 0 unmipped, 1 unmipped sRGB, 2 mipped, 3 mipped sRGB.
    int32 option;
    // Empty until the first load of a file on disk.
    FileMonitor monitor;
    // Empty until preloaded.
    Texture texture;

private:
    Texture load() const;
};

} // namespace sorv
