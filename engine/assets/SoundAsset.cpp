/*
 * Builds a sound from the one a registered asset holds; both Register overloads end in the same
 * registration, which passes kind 0 and a top speed of 2.0.
 */
#include "engine/assets/SoundAsset.hpp"

#include "engine/assets/AssetAccess.hpp"
#include "engine/assets/AssetFlags.hpp"
#include "engine/assets/AssetGroups.hpp"

#include <memory>

namespace sorv {

SoundAsset::SoundAsset(const String& name)
    : Sound(AssetAccess::FetchHeld(AssetGroup::Sound(), name, &SoundAssetData::sound))
{
}

bool SoundAsset::Register(const String& name, const FilePath& path, const LoopRange& loop, const Array<String>& tags,
                          uint32 flags)
{
    return AssetAccess::Register(AssetGroup::Sound(), name,
                                 std::make_unique<SoundAssetData>(path, loop, 0, 2.0, tags, flags),
                                 (flags & AssetFlags::PreloadOnRegister) != 0);
}

bool SoundAsset::Register(const String& name, const FilePath& path, const Array<String>& tags, uint32 flags)
{
    // The LoopRange argument selects the overload above, so this call does not recurse.
    return Register(name, path, LoopRange(false), tags, flags);
}

} // namespace sorv
