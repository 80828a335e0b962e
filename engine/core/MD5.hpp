#pragma once
// MD5 digests (RFC 1321) of bytes and of UTF-16 text.

#include "engine/core/Optional.hpp"
#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

#include <array>
#include <cstddef>

namespace sorv {

struct MD5Value
{
    // A, B, C, D, each little-endian, as RFC 1321 writes the digest.
    std::array<uint8, 16> value{};

    // 32 lower-case hexadecimal digits, two per byte in byte order.
    String toHex() const;

    friend bool operator==(const MD5Value&, const MD5Value&) = default;
};

namespace MD5 {

MD5Value Encrypt(const void* data, std::size_t size);
// The text's code units as they lie in memory: UTF-16LE, no terminator.
MD5Value Encrypt(const char16_t* text, std::size_t length);

// The digest of a file's (or an embedded resource's) bytes; empty, with a
// log line, when it cannot be read.
Optional<MD5Value> EncryptFromFile(const String& path);

} // namespace MD5

} // namespace sorv
