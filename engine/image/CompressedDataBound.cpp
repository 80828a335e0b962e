#include "engine/image/CompressedDataBound.hpp"

namespace sorv::imageImpl {

namespace {

constexpr uint64 DeflateBestRatio = 1032;
constexpr uint64 LZWLongestCode = 4096;
constexpr uint64 LZWShortestCodeBits = 2;
// The stream's header, its checksum and a last block's end code.
constexpr uint64 DeflateSlack = 64;

// Whether a start-of-frame marker before the first scan names arithmetic
// coding (SOF9 to SOF15 but for DHT's neighbours C8 and CC).
bool IsArithmeticCoded(const uint8* file, std::size_t size)
{
    std::size_t pos = 2; // after SOI
    while (pos + 4 <= size && file[pos] == 0xFF)
    {
        const uint8 marker = file[pos + 1];
        if (marker == 0xDA) // start of scan
        {
            return false;
        }
        if (marker >= 0xC9 && marker <= 0xCF && marker != 0xCC)
        {
            return true;
        }
        pos += 2 + ((std::size_t(file[pos + 2]) << 8) | file[pos + 3]);
    }
    return false;
}

} // namespace

bool PNGDataCanHold(uint64 compressedBytes, uint64 rowBytes, uint32 height)
{
    return compressedBytes * DeflateBestRatio + DeflateSlack >= (rowBytes + 1) * height;
}

bool JPEGDataCanHold(const uint8* file, std::size_t size, uint32 width, uint32 height)
{
    if (IsArithmeticCoded(file, size))
    {
        return true;
    }
    const uint64 blocks = uint64((width + 7) / 8) * ((height + 7) / 8);
    return uint64(size) * 8 >= blocks;
}

bool GIFDataCanHold(uint64 compressedBytes, uint64 pixels)
{
    return (compressedBytes * 8 / LZWShortestCodeBits + 1) * LZWLongestCode >= pixels;
}

} // namespace sorv::imageImpl
