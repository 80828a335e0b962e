#pragma once
// The one rule for embedded paths: "/" followed by decimal digits only
// ("/2000", "/64000") names a resource packed into the executable and is
// never looked up on disk. Every other path, "/home/..." included, is a file
// system path.

#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

#include <span>

namespace sorv {

// True for "/" followed by one or more decimal digits, whether or not the
// resource exists.
bool IsEmbeddedPathSyntax(StringView path) noexcept;

// The bytes of the resource an embedded path names, looked up every time;
// an empty span with a null data pointer when the path is not embedded or
// the resource is absent.
std::span<const uint8> FindEmbeddedFile(StringView path) noexcept;

} // namespace sorv
