#pragma once
// Writes pictures as PNG files: white grey with alpha, or RGBA.

#include "tools/engine_textures/Drawing.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine_textures {

// Written beside the target and renamed, so that a failed run leaves no
// half file for the archive. False on failure.
bool WritePNG(const std::filesystem::path& path, const Picture& picture);
// width x height pixels of r, g, b, a, row after row from the top.
bool WriteRGBAPNG(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace engine_textures
