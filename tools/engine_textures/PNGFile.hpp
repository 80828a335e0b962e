#pragma once
// Writes a picture as a PNG file of white grey with alpha.

#include "tools/engine_textures/Drawing.hpp"

#include <filesystem>

namespace engine_textures {

// Written beside the target and renamed, so that a failed run leaves no
// half file for the archive. False on failure.
bool WritePNG(const std::filesystem::path& path, const Picture& picture);

} // namespace engine_textures
