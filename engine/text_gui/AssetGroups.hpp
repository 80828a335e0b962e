#pragma once
// The groups the engine's asset kinds live in, each one String made on
// first use and shared by every call.

#include "engine/core/String.hpp"

namespace sorv::AssetGroup
{

const String& Font();
const String& Texture();
// Not built yet: the group "Sound" comes with the sound asset kind
// (SoundAssetData and SoundAsset), which needs the Sound handle of the
// sound subsystem. It joins here as one more group; the registry itself
// takes any group name as it is.

} // namespace sorv::AssetGroup
