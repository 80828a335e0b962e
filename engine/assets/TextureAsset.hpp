#pragma once
// The texture registered under a name in the group "Texture", loaded on
// first use; the null texture when there is none of that name that loads.

#include "engine/assets/TextureAssetData.hpp"
#include "engine/graphics/Texture.hpp"

namespace sorv {

class TextureAsset : public Texture
{
public:
    explicit TextureAsset(const String& name);

    // Registers a new texture asset without hooks, loaded now when the
    // flags have PreloadOnRegister; false for a name already registered
    // (logged) or a failed load.
    [[nodiscard]] static bool Register(const String& name, const FilePath& path, int32 option,
                                       const Array<String>& tags = {}, uint32 flags = 0);
    // The same, mipped.
    [[nodiscard]] static bool Register(const String& name, const FilePath& path, const Array<String>& tags = {},
                                       uint32 flags = 0);
    static void Unregister(const String& name);
};

} // namespace sorv
