#pragma once
// What a QR scanner does not report, read from the picture between the
// symbol's corners: the version (from the size the timing patterns and
// finders fit best), the error-correction level (from the format word
// nearest a valid one) and the mode: the highest of the segments the data
// codewords hold when they give back the scanner's bytes, else that of the
// first segment (from the first four data bits, unmasked).

#include <array>
#include <cstdint>
#include <string_view>

namespace sorv::platform::qr {

struct QRCorner
{
    double x = 0.0;
    double y = 0.0;
};

struct QRSymbolFacts
{
    // 0 when no size fits.
    int version = 0;
    // The format word's two level bits: 0 M, 1 L, 2 H, 3 Q; -1 when no
    // format word is near enough.
    int level = -1;
    // 0 numeric, 1 alphanumeric, 2 byte, 3 Kanji, 4 anything else or
    // unreadable.
    int mode = 4;
};

// The grey picture is one byte a pixel, rows `width` bytes apart; the
// corners are the symbol's top-left, bottom-left, bottom-right and
// top-right in its pixels; the payload is the bytes the scanner read. Any
// input is safe: what cannot be read is left at its unreadable value.
QRSymbolFacts ReadQRSymbolFacts(const std::uint8_t* grey, int width, int height, const std::array<QRCorner, 4>& corners,
                                std::string_view payload);

} // namespace sorv::platform::qr
