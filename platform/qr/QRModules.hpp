#pragma once
// A QR symbol as a square of modules, what the encoder makes and the symbol
// reader looks at.

#include <cstdint>
#include <vector>

namespace sorv::platform::qr {

struct QRModules
{
    int version = 0;
    // Modules a side.
    int width = 0;
    // Row by row from the top, 1 for a dark module.
    std::vector<std::uint8_t> dark;
};

} // namespace sorv::platform::qr
