#pragma once
// Base64 (RFC 4648): standard alphabet, "=" padding, no line breaks.

#include "engine/core/String.hpp"

#include <cstddef>

namespace sorv::Base64 {

// 4 * ceil(size / 3) characters.
String Encode(const void* data, std::size_t size);

// Encode over a ByteArray's whole content comes with ByteArray (the byte
// readers); it is not built yet.

} // namespace sorv::Base64
