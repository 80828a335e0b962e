#pragma once
// The values of QR codes as the engine names them: the mode a text is
// encoded in, the error-correction level, and what reading a code gives.

#include "engine/core/ByteArray.hpp"
#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"
#include "engine/core/Vec2.hpp"

#include <array>

namespace sorv {

enum class QRMode : int32
{
    // Only "0".."9".
    Numeric = 0,
    // Upper-cased first, then only 0-9, A-Z, space and $ % * + - . / :.
    Alphanumeric = 1,
    // UTF-8.
    Byte = 2,
    // The ANSI code page (CP932).
    Kanji = 3,
    // Nothing is ever encoded.
    Unsupported = 4,
};

enum class QRErrorCorrection : int32
{
    L = 0,
    M = 1,
    Q = 2,
    H = 3,
};

struct QRContent
{
    // In pixels of the image read: the symbol's top-left, bottom-left,
    // bottom-right and top-right.
    std::array<Vec2, 4> corners{};
    String text;
    // 0 numeric, 1 alphanumeric, 2 byte, 3 Kanji, 4 any other or unreadable.
    int32 mode = 4;
    // 1..40; 0 when it could not be read from the picture.
    int32 version = 0;
    // In the format word's numbering: 0 M, 1 L, 2 H, 3 Q; -1 when unreadable.
    int32 errorCorrection = -1;
    ByteArray data;
};

} // namespace sorv
