/*
 * Turns Image frames into AVI video along one of three paths: the Microsoft Video 1 encoder here,
 * an encoder of the media library, or plain bottom-up BGR rows. open picks the path by leaving
 * m_video1, m_encoder or neither set, and writeFrame follows that choice. The encoder is made
 * before the file, because the format written by begin needs its coded size. close finishes the
 * AVI structure before closing the file, and discards the file if finishing fails.
 */
#include "engine/media/VideoWriterAVI.hpp"

#include "engine/core/Logger.hpp"

#include <cstring>
#include <string>

namespace sorv {

namespace media = platform::media;

namespace {

// The first character lands in the lowest byte, so "cvid" gives 0x64697663 and is stored in
// reading order on a little-endian machine. The casts to uint8 keep a negative char from spreading
// its sign into the higher bytes.
constexpr uint32 FourCC(const char (&text)[5])
{
    return static_cast<uint32>(static_cast<uint8>(text[0])) | static_cast<uint32>(static_cast<uint8>(text[1])) << 8 |
           static_cast<uint32>(static_cast<uint8>(text[2])) << 16 |
           static_cast<uint32>(static_cast<uint8>(text[3])) << 24;
}

struct AVICodec
{
    // Four characters and the terminating zero; only the four are copied into the format.
    char handler[5];
    uint32 compression;
    uint16 bitCount;
};

constexpr int32 LastVideo1Codec = 3;
constexpr int32 PlanarCodec = 4;
constexpr int32 UncompressedCodec = 6;

// Expects an encoded index, 0 to 5: open handles 6 itself, and whatever lies above PlanarCodec is
// answered with Cinepak.
AVICodec AVICodecOf(int32 index)
{
    if (index <= LastVideo1Codec)
    {
        return {"msvc", FourCC("CRAM"), 16};
    }
    if (index == PlanarCodec)
    {
        return {"iyuv", FourCC("IYUV"), 12};
    }
    return {"cvid", FourCC("cvid"), 24};
}

// Indices 0 to 3: Microsoft Video 1 at these qualities.
int32 Video1Quality(int32 index)
{
    // 0 gives 4000 and 3 gives 10000, the encoder's MaxQuality, so a further index would leave its
    // range.
    return 4000 + 2000 * index;
}

} // namespace

bool VideoWriterAVI::open(const FilePath& path, const Point& size, int32 codec, int32 scale, int32 rate)
{
    // A file still open is finished first, even when the arguments below are then refused.
    close();
    m_encoder.reset();
    m_video1.reset();
    if (codec < 0 || codec > UncompressedCodec || size.x < 1 || size.y < 1 || scale < 1 || rate < 1)
    {
        return false;
    }
    AVIVideoFormat format;
    format.width = size.x;
    format.height = size.y;
    format.scale = static_cast<uint32>(scale);
    format.rate = static_cast<uint32>(rate);
    m_stride = RowStride(size.x);
    if (codec == UncompressedCodec)
    {
        format.imageSize = static_cast<uint32>(m_stride) * static_cast<uint32>(size.y);
        // The row ends past the pixels stay zero for every frame.
        m_frame.assign(format.imageSize, 0);
    }
    else
    {
        const AVICodec chosen = AVICodecOf(codec);
        if (codec <= LastVideo1Codec)
        {
            m_video1.emplace(size.x, size.y, Video1Quality(codec));
            // The file states the padded size: a frame of 322 × 241 is coded as 324 × 244. m_size
            // keeps the size asked for, which is what writeFrame compares.
            format.width = m_video1->codedWidth();
            format.height = m_video1->codedHeight();
        }
        else
        {
            const media::FrameCodec library =
                codec == PlanarCodec ? media::FrameCodec::PlanarYUV : media::FrameCodec::Cinepak;
            m_encoder = m_service ? m_service->openFrameEncoder({library, size.x, size.y, scale, rate}) : nullptr;
            if (!m_encoder)
            {
                // These two encoders live in the media library, which may be
                // missing: the writer names the codec it could not open.
                Logger::Write(LogLevel::Fail, u"failed: VideoWriterAVI::open() コーデック " +
                                                  FromUTF8(std::to_string(codec)) + u" のエンコーダーを開けません: " +
                                                  path);
                return false;
            }
            format.width = m_encoder->codedWidth();
            format.height = m_encoder->codedHeight();
        }
        // The encoder's picture, padded where it takes only some sides.
        std::memcpy(format.handler, chosen.handler, 4);
        format.compression = chosen.compression;
        format.bitCount = chosen.bitCount;
        // Size of one picture before compression: 320 × 240 at 12 bits is 115200 bytes.
        format.imageSize = static_cast<uint32>(format.width) * static_cast<uint32>(format.height) * chosen.bitCount / 8;
    }
    // Reached only with an encoder in hand, so a codec that cannot be opened never touches the
    // path.
    if (!m_file.open(path, OpenMode::Replace))
    {
        m_encoder.reset();
        m_video1.reset();
        return false;
    }
    if (!m_avi.begin(m_file, format))
    {
        m_file.discard();
        m_encoder.reset();
        m_video1.reset();
        return false;
    }
    // Set only after every step has succeeded; a failed open leaves the writer closed.
    m_size = size;
    m_nextIndex = 0;
    m_open = true;
    return true;
}

bool VideoWriterAVI::close()
{
    if (!m_open)
    {
        return false;
    }
    // Cleared first, so a second close returns false whatever the outcome of this one.
    m_open = false;
    m_encoder.reset();
    m_video1.reset();
    if (!m_avi.finish())
    {
        m_file.discard();
        return false;
    }
    return m_file.close();
}

bool VideoWriterAVI::writeFrame(const Image& image, int64 frameIndex)
{
    // The file holds frames one after another: a slot left out would not
    // be one.
    if (!m_open || static_cast<int32>(image.width()) != m_size.x || static_cast<int32>(image.height()) != m_size.y ||
        frameIndex != m_nextIndex)
    {
        return false;
    }
    bool written = false;
    if (m_video1)
    {
        // The packet is a member, so its buffer serves frame after frame. The key flag goes into
        // the file with the bytes.
        m_packet.key = m_video1->encode(image, m_packet.bytes);
        written = m_avi.writeFrame(m_packet.bytes.data(), m_packet.bytes.size(), m_packet.key);
    }
    else if (m_encoder)
    {
        // When encoding fails, the second half is not evaluated and nothing reaches the file.
        written = m_encoder->encode(PixelsOf(image), m_packet) &&
                  m_avi.writeFrame(m_packet.bytes.data(), m_packet.bytes.size(), m_packet.key);
    }
    else
    {
        written = writeUncompressed(image);
    }
    if (written)
    {
        // Only a written frame uses up its slot; after a failure the same index is still the one
        // expected.
        ++m_nextIndex;
    }
    return written;
}

bool VideoWriterAVI::writeUncompressed(const Image& image)
{
    const auto width = static_cast<std::size_t>(m_size.x);
    const auto height = static_cast<std::size_t>(m_size.y);
    const Color* pixels = image.data();
    for (std::size_t y = 0; y < height; ++y)
    {
        // Rows are stored from the bottom up: with a height of 240, source row 0 goes to row 239
        // and row 239 to row 0.
        uint8* row = m_frame.data() + (height - 1 - y) * static_cast<std::size_t>(m_stride);
        const Color* source = pixels + y * width;
        for (std::size_t x = 0; x < width; ++x)
        {
            // Three bytes a pixel in the order blue, green, red; alpha is dropped.
            row[x * 3] = source[x].b;
            row[x * 3 + 1] = source[x].g;
            row[x * 3 + 2] = source[x].r;
        }
    }
    // Each uncompressed frame stands alone, so all are marked as key frames.
    return m_avi.writeFrame(m_frame.data(), m_frame.size(), true);
}

} // namespace sorv
