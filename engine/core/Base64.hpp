#pragma once
// Base64 (RFC 4648): standard alphabet, "=" padding, no line breaks.

#include "engine/core/ByteArray.hpp"
#include "engine/core/String.hpp"

#include <cstddef>

namespace sorv::Base64 {

// 4 * ceil(size / 3) characters.
String Encode(const void* data, std::size_t size);

// The byte array's whole content, whatever its read position.
String Encode(const ByteArray& bytes);

} // namespace sorv::Base64
