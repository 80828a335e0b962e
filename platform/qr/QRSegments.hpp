#pragma once
// The segments of a QR symbol's data codewords, walked from the first to
// the terminator: what each gives back as a scanner reports it (digits and
// alphanumeric characters as ASCII, bytes as they are, Kanji as two
// Shift_JIS bytes) and the highest mode among them. ECI, FNC1 and
// structured-append headers carry no text and are stepped over.

#include <cstdint>
#include <span>
#include <string>

namespace sorv::platform::qr {

struct QRSegmentWalk
{
    // False when a segment is cut short or an indicator means nothing.
    bool complete = false;
    // 0 numeric < 1 alphanumeric < 2 byte < 3 Kanji; -1 for no text segment.
    int highestMode = -1;
    // The mode of the first text segment, -1 for none.
    int firstMode = -1;
    std::string bytes;
};

// `version` 1..40 sets the widths of the character counts.
QRSegmentWalk WalkQRSegments(std::span<const std::uint8_t> data, int version);

} // namespace sorv::platform::qr
