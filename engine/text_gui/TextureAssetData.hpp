#pragma once
// A texture asset (group "Texture"): the image file it is made from, and
// the texture once it is made. A texture from a file on disk is watched
// from its first load; with ReloadOnChange its update makes it anew from
// the file when the file was modified. Handles taken before a reload keep
// the old texture.

#include "engine/core/FileMonitor.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/Types.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/text_gui/AssetHook.hpp"
#include "engine/text_gui/IAsset.hpp"

namespace sorv
{

class TextureAssetData final : public IAsset
{
public:
    using Hook = AssetHook<TextureAssetData>;

    TextureAssetData(const FilePath& path, int32 option, const Array<String>& tags = {}, uint32 flags = 0,
                     Hook preloadHook = {}, Hook updateHook = {}, Hook releaseHook = {});

    bool preload() override;
    bool update() override;
    bool release() override;
    const Array<String>& tags() const override { return tagList; }

    // A file path or an embedded resource ("/" and its number).
    FilePath path;
    // A TextureOption: 0 unmipped, 1 unmipped sRGB, 2 mipped, 3 mipped sRGB.
    int32 option;
    // Empty until the first load of a file on disk.
    FileMonitor monitor;
    // Empty until preloaded.
    Texture texture;
    Array<String> tagList;
    // AssetFlags.
    uint32 flags;
    Hook preloadHook;
    Hook updateHook;
    Hook releaseHook;

private:
    Texture load() const;
};

} // namespace sorv
