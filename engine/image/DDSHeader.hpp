#pragma once
// The 128-byte DDS header (magic included) and its optional DX10 extension:
// what a file says about its first image level, and the header we write.

#include "engine/core/Types.hpp"

#include <array>
#include <optional>

namespace sorv::ddsIO {

inline constexpr std::size_t HeaderSize = 128;
inline constexpr std::size_t ExtensionSize = 20;

constexpr uint32 FourCC(char a, char b, char c, char d)
{
    return uint32(uint8(a)) | (uint32(uint8(b)) << 8) | (uint32(uint8(c)) << 16) | (uint32(uint8(d)) << 24);
}

struct SurfaceLayout
{
    uint32 dxgiFormat = 0;
    uint32 width = 0;
    uint32 height = 0;
};

// True when the pixel format says a DX10 extension follows the header.
bool HasExtension(const uint8* header);
// The layout of an accepted header; nothing for a rejected one. extension
// is null when the header has none.
std::optional<SurfaceLayout> ParseHeader(const uint8* header, const uint8* extension);

// A header as written: pitch and masks filled for uncompressed RGBA only.
struct WrittenPixelFormat
{
    uint32 flags;
    uint32 fourCC;
    bool uncompressedRGBA;
};
std::array<uint8, HeaderSize> MakeHeader(uint32 width, uint32 height, const WrittenPixelFormat& format);

} // namespace sorv::ddsIO
