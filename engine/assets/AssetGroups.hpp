#pragma once
// The groups the engine's asset kinds live in, each one String made on
// first use and shared by every call.

#include "engine/core/String.hpp"

namespace sorv::AssetGroup {

const String& Font();
const String& Sound();
const String& Texture();

} // namespace sorv::AssetGroup
