#pragma once
// The font registered under a name in the group "Font", loaded on first
// use; the null font when there is none of that name that loads.

#include "engine/assets/FontAssetData.hpp"
#include "engine/text/Font.hpp"

namespace sorv {

class FontAsset : public Font
{
public:
    explicit FontAsset(const String& name);

    // Registers a copy of the data, loaded now when its flags ask for it;
    // false for a name already registered (logged) or a failed load.
    [[nodiscard]] static bool Register(const String& name, const FontAssetData& data);
};

} // namespace sorv
