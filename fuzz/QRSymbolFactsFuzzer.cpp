// A grey picture, four corners and the scanner's bytes through the reading
// of a QR symbol's version, level and mode. The input is the width and
// height (a byte each), the corners as eight 16-bit little-endian
// coordinates in sixteenths of a pixel, the pixels (missing ones are white),
// then the payload. The whole input also goes through the segment walk as
// data codewords, with a version from its first byte.
#include "platform/qr/QRSegments.hpp"
#include "platform/qr/QRSymbolFacts.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t HeaderSize = 2 + 16;
    if (size < HeaderSize)
    {
        return 0;
    }
    const int width = data[0] + 1;
    const int height = data[1] + 1;
    std::array<sorv::platform::qr::QRCorner, 4> corners{};
    for (std::size_t i = 0; i < 4; ++i)
    {
        const auto coordinate = [&](std::size_t at)
        { return static_cast<std::int16_t>(data[at] | (data[at + 1] << 8)) / 16.0; };
        corners[i] = {coordinate(2 + i * 4), coordinate(4 + i * 4)};
    }
    std::vector<std::uint8_t> grey(std::size_t(width) * std::size_t(height), 255);
    for (std::size_t i = HeaderSize; i < size && i - HeaderSize < grey.size(); ++i)
    {
        grey[i - HeaderSize] = data[i];
    }
    const std::size_t payloadAt = std::min(size, HeaderSize + grey.size());
    const std::string_view payload(reinterpret_cast<const char*>(data) + payloadAt, size - payloadAt);
    const sorv::platform::qr::QRSymbolFacts facts =
        sorv::platform::qr::ReadQRSymbolFacts(grey.data(), width, height, corners, payload);
    const bool valid = facts.version >= 0 && facts.version <= 40 && facts.level >= -1 && facts.level <= 3 &&
                       facts.mode >= 0 && facts.mode <= 4 && (facts.version > 0 || facts.level == -1);
    const sorv::platform::qr::QRSegmentWalk walk = sorv::platform::qr::WalkQRSegments({data, size}, data[0] % 40 + 1);
    const bool walked = walk.highestMode >= -1 && walk.highestMode <= 3 && walk.firstMode <= walk.highestMode &&
                        (walk.firstMode < 0) == (walk.highestMode < 0) && walk.bytes.size() <= size * 8;
    if (!valid || !walked)
    {
        std::abort();
    }
    return 0;
}
