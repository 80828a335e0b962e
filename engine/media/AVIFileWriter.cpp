/*
 * Writes a video-only AVI file to a seekable writer as the frames arrive. The order is begin, then
 * writeFrame for each frame, then finish. begin lays down headers of fixed size with zeros where
 * the totals belong, writeFrame appends a chunk and remembers it in the index, and finish appends
 * that index and goes back to fill in the totals. `m_end` follows the end of the last chunk, and a
 * failed write sets `m_failed`, which stops all later output until the next begin.
 */
#include "engine/media/AVIFileWriter.hpp"

#include <algorithm>

namespace sorv {

namespace {

// Where the fields of the headers lie, as begin lays them out.
constexpr int64 RiffSizeAt = 4;
// The avih data starts at byte 32 and this is its fifth 32-bit field, so 32 + 4 * 4 = 48. All
// these offsets follow from the order of the calls in begin: a field added or moved there shifts
// them and the list sizes 192 and 116.
constexpr int64 TotalFramesAt = 48;
constexpr int64 MaxBytesPerSecAt = 36;
constexpr int64 FileBufferSizeAt = 60;
constexpr int64 StreamLengthAt = 140;
constexpr int64 StreamBufferSizeAt = 144;
constexpr int64 MoviSizeAt = 216;
// The index counts offsets from the "movi" tag.
constexpr int64 MoviTagAt = 220;
constexpr int64 FirstChunkAt = 224;
constexpr uint32 HasIndex = 0x10;
constexpr uint32 KeyFrame = 0x10;
constexpr int64 IndexEntryBytes = 16;

// Collects header and chunk bytes through chained calls, with numbers stored low byte first. `tag`
// copies exactly four characters and needs no terminating zero, which a stream handler does not
// have.
class Bytes
{
public:
    Bytes& tag(const char* text) { return raw(text, 4); }
    Bytes& u32(uint32 v)
    {
        const uint8 b[4] = {static_cast<uint8>(v), static_cast<uint8>(v >> 8), static_cast<uint8>(v >> 16),
                            static_cast<uint8>(v >> 24)};
        return raw(b, 4);
    }
    Bytes& u16(uint16 v)
    {
        const uint8 b[2] = {static_cast<uint8>(v), static_cast<uint8>(v >> 8)};
        return raw(b, 2);
    }
    Bytes& raw(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const uint8*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
        return *this;
    }
    const std::vector<uint8>& get() const { return m_bytes; }

private:
    std::vector<uint8> m_bytes;
};

// Frames stored uncompressed and compressed ones carry different tags. The chunks and the index
// both take theirs from here, so they agree.
const char* ChunkTag(const AVIVideoFormat& format)
{
    return format.compression == 0 ? "00db" : "00dc";
}

} // namespace

bool AVIFileWriter::begin(IWriter& writer, const AVIVideoFormat& format)
{
    m_writer = &writer;
    m_format = format;
    m_index.clear();
    m_largestFrame = 0;
    m_failed = false;
    const auto width = static_cast<uint32>(format.width);
    const auto height = static_cast<uint32>(format.height);
    Bytes b;
    b.tag("RIFF").u32(0).tag("AVI ");
    b.tag("LIST").u32(192).tag("hdrl");
    b.tag("avih").u32(56);
    // The time of a frame in microseconds: scale 1 and rate 30 give 33333. The product is 64 bits
    // wide so that a large scale does not overflow. `rate` must not be 0, nor `scale`, by which
    // finish divides.
    b.u32(static_cast<uint32>(1000000ULL * format.scale / format.rate)).u32(0).u32(0).u32(HasIndex);
    b.u32(0).u32(0).u32(1).u32(0).u32(width).u32(height).u32(0).u32(0).u32(0).u32(0);
    b.tag("LIST").u32(116).tag("strl");
    b.tag("strh").u32(56).tag("vids").tag(format.handler);
    b.u32(0).u16(0).u16(0).u32(0).u32(format.scale).u32(format.rate).u32(0).u32(0).u32(0).u32(0xFFFFFFFF).u32(0);
    b.u16(0).u16(0).u16(static_cast<uint16>(width)).u16(static_cast<uint16>(height));
    b.tag("strf").u32(40);
    b.u32(40).u32(width).u32(height).u16(1).u16(format.bitCount).u32(format.compression).u32(format.imageSize);
    b.u32(0).u32(0).u32(0).u32(0);
    b.tag("LIST").u32(4).tag("movi");
    m_end = FirstChunkAt;
    return m_writer->setPos(0) && put(b.get());
}

bool AVIFileWriter::writeFrame(const void* data, std::size_t size, bool key)
{
    if (!m_writer || m_failed)
    {
        return false;
    }
    // Chunks start at even offsets, so 5 bytes take up 6, while the size written in the chunk and
    // in the index stays 5.
    const auto padded = static_cast<int64>(size + (size & 1));
    // This chunk, the index with its entry and its header must still fit.
    const int64 after = m_end + 8 + padded + 8 + IndexEntryBytes * (static_cast<int64>(m_index.size()) + 1);
    // A first frame of 100 bytes needs 224 + 8 + 100 + 8 + 16 = 356 bytes. Refusing it does not
    // set `m_failed`, so finish can still complete the file with the frames it has.
    if (after > m_maxFileSize)
    {
        return false;
    }
    Bytes b;
    b.tag(ChunkTag(m_format)).u32(static_cast<uint32>(size)).raw(data, size);
    if (size & 1)
    {
        // The one byte taken is the literal's terminating zero, which serves as padding.
        b.raw("", 1);
    }
    // There is no seek before this write, so nothing else may move the writer between begin and
    // finish. The index and `m_end` change only after it succeeds.
    if (!put(b.get()))
    {
        return false;
    }
    // The first chunk gets the offset 224 - 220 = 4, just past the "movi" tag.
    m_index.push_back({static_cast<uint32>(m_end - MoviTagAt), static_cast<uint32>(size), key});
    m_end += 8 + padded;
    m_largestFrame = std::max(m_largestFrame, static_cast<uint32>(size));
    return true;
}

bool AVIFileWriter::finish()
{
    if (!m_writer)
    {
        return false;
    }
    const uint32 frames = frameCount();
    const auto moviSize = static_cast<uint32>(m_end - MoviTagAt);
    Bytes b;
    b.tag("idx1").u32(static_cast<uint32>(IndexEntryBytes * frames));
    for (const IndexEntry& entry : m_index)
    {
        b.tag(ChunkTag(m_format)).u32(entry.key ? KeyFrame : 0).u32(entry.offset).u32(entry.size);
    }
    const int64 fileEnd = m_end + static_cast<int64>(b.get().size());
    // An upper estimate, as if every frame were as large as the largest: 1000000 bytes at 30
    // frames a second give 30000000. It is computed in 64 bits and capped to fit the field.
    const auto bytesPerSecond =
        static_cast<uint32>(std::min<uint64>(uint64{m_largestFrame} * m_format.rate / m_format.scale, 0xFFFFFFFF));
    // The index goes out first and the header fields after it; the first failure skips the rest.
    // The RIFF size leaves out its own 8-byte tag and size. The last seek puts the writer back at
    // the end of the file.
    const bool written = !m_failed && m_writer->setPos(m_end) && put(b.get()) &&
                         patch(RiffSizeAt, static_cast<uint32>(fileEnd - 8)) && patch(MoviSizeAt, moviSize) &&
                         patch(TotalFramesAt, frames) && patch(MaxBytesPerSecAt, bytesPerSecond) &&
                         patch(FileBufferSizeAt, m_largestFrame) && patch(StreamLengthAt, frames) &&
                         patch(StreamBufferSizeAt, m_largestFrame) && m_writer->setPos(fileEnd);
    // Let go even after a failure, so a second finish returns false and a new file needs begin.
    m_writer = nullptr;
    return written;
}

// `m_failed` stays set once a write falls short, so a later write that succeeds still reports
// failure.
bool AVIFileWriter::put(const std::vector<uint8>& bytes)
{
    if (m_writer->write(bytes.data(), bytes.size()) != bytes.size())
    {
        m_failed = true;
    }
    return !m_failed;
}

bool AVIFileWriter::patch(int64 position, uint32 value)
{
    return m_writer->setPos(position) && put(Bytes().u32(value).get());
}

} // namespace sorv
