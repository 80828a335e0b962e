#include "engine/media/MicrosoftVideo1Encoder.hpp"

#include <algorithm>
#include <cmath>

namespace sorv {

namespace v1 = video1;

namespace {

constexpr int32 BlockSide = 4;
// A run of skipped blocks is one word, 0x8400 + count, up to 0x87FF.
constexpr uint32 MaxSkipRun = 0x3FF;
constexpr uint16 SkipWord = 0x8400;

int32 Padded(int32 side)
{
    return (side + BlockSide - 1) / BlockSide * BlockSide;
}

void Put(std::vector<uint8>& bytes, uint16 word)
{
    bytes.push_back(static_cast<uint8>(word & 0xFF));
    bytes.push_back(static_cast<uint8>(word >> 8));
}

void PutSkips(std::vector<uint8>& bytes, uint32& run)
{
    if (run > 0)
    {
        Put(bytes, static_cast<uint16>(SkipWord + run));
        run = 0;
    }
}

// The first code within the bound, the eight colours failing that.
v1::BlockCode CheapestCode(const v1::Block& source, uint32 bound)
{
    v1::BlockCode code = v1::FillCode(source);
    if (code.error > bound)
    {
        code = v1::TwoColourCode(source);
    }
    if (code.error > bound)
    {
        code = v1::EightColourCode(source);
    }
    return code;
}

// A block shown stays while it is at most a quarter worse than the code
// the quality would send for it now (at most 1 dB in the frame's PSNR):
// moving content is sent again before it trails, and a block no code would
// show better stays.
bool StaysShown(uint32 shownError, uint32 codeError)
{
    return static_cast<uint64>(shownError) * 4 <= static_cast<uint64>(codeError) * 5;
}

} // namespace

MicrosoftVideo1Encoder::MicrosoftVideo1Encoder(int32 width, int32 height, int32 quality)
    : m_width(width), m_height(height), m_codedWidth(Padded(width)), m_codedHeight(Padded(height)),
      m_decoded(static_cast<std::size_t>(m_codedWidth / BlockSide) *
                static_cast<std::size_t>(m_codedHeight / BlockSide))
{
    const double scale = (MaxQuality - std::clamp(quality, 0, MaxQuality)) / 1000.0;
    m_bound = static_cast<uint32>(std::lround(scale * scale * ErrorScale));
}

v1::Block MicrosoftVideo1Encoder::sourceBlock(const Image& frame, int32 blockX, int32 blockY) const
{
    v1::Block block;
    const Color* pixels = frame.data();
    for (int32 i = 0; i < 16; ++i)
    {
        // Rows count from the bottom of the padded picture, whose extra rows
        // and columns repeat the last ones.
        const int32 x = std::min(blockX * BlockSide + i % BlockSide, m_width - 1);
        const int32 y = std::min(m_codedHeight - 1 - (blockY * BlockSide + i / BlockSide), m_height - 1);
        const Color& c =
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
        block[static_cast<std::size_t>(i)] = {v1::To5Bits(c.r), v1::To5Bits(c.g), v1::To5Bits(c.b)};
    }
    return block;
}

v1::Block& MicrosoftVideo1Encoder::decodedBlock(int32 blockX, int32 blockY)
{
    return m_decoded[static_cast<std::size_t>(blockY) * static_cast<std::size_t>(m_codedWidth / BlockSide) +
                     static_cast<std::size_t>(blockX)];
}

bool MicrosoftVideo1Encoder::encode(const Image& frame, std::vector<uint8>& bytes)
{
    bytes.clear();
    const bool key = m_frameCount % KeyFrameInterval == 0;
    ++m_frameCount;
    uint32 skips = 0;
    for (int32 blockY = 0; blockY < m_codedHeight / BlockSide; ++blockY)
    {
        for (int32 blockX = 0; blockX < m_codedWidth / BlockSide; ++blockX)
        {
            const v1::Block source = sourceBlock(frame, blockX, blockY);
            v1::Block& decoded = decodedBlock(blockX, blockY);
            // Against what the decoder shows, so errors never pile up.
            const uint32 shownError = key ? 0 : v1::SquaredError(source, decoded);
            v1::BlockCode code;
            if (key || shownError > 0)
            {
                code = CheapestCode(source, m_bound);
            }
            if (!key && StaysShown(shownError, code.error))
            {
                if (++skips == MaxSkipRun)
                {
                    PutSkips(bytes, skips);
                }
                continue;
            }
            PutSkips(bytes, skips);
            for (uint32 w = 0; w < code.wordCount; ++w)
            {
                Put(bytes, code.words[w]);
            }
            decoded = code.decoded;
        }
    }
    PutSkips(bytes, skips);
    return key;
}

} // namespace sorv
