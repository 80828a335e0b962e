#pragma once
// Where an HLSL #include finds its file, as shader authors on Windows write
// the name: "\" and "/" both separate folders, and a folder or file named
// in another letter case is found when the exact name is missing.

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace sorv::platform::gpu::translator {

// The first folder, in order, under which the name is a regular file; an
// absolute name stands for itself. Each part of the name is matched
// exactly, else without regard to ASCII case (the first such entry in
// name order).
std::optional<std::filesystem::path> FindInclude(std::string_view name, std::span<const std::filesystem::path> folders);

} // namespace sorv::platform::gpu::translator
