/*
 * Decodes an Ogg Opus file held in memory into a 48000 Hz stereo Wave, and encodes a Wave into
 * such a file. When encoding, FrameSource yields the Wave at the coding rate, FrameFeeder cuts
 * that into blocks of 960 frames, and each block becomes one packet, which libogg gathers into
 * pages for the writer. The two header packets must be flushed before the first audio packet.
 * Frame counts are at the coding rate, but granule positions and the pre-skip count at 48000 a
 * second, so values are converted between the two.
 */
#include "engine/audio/OpusCodec.hpp"

#include "engine/audio/DecodeCapacity.hpp"
#include "engine/core/Random.hpp"
#include "platform/audio/Interpolation.hpp"
#include "platform/media/OggPageEnd.hpp"

#include <ogg/ogg.h>
#include <opus_multistream.h>
#include <opusfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace sorv {

// Rounds up to the next rate the Opus encoder accepts, so 22050 gives 24000 and 44100 gives 48000.
// Anything above 48000 is brought down to 48000.
uint32 OpusCodingRate(uint32 r)
{
    return r > 24000 ? 48000 : r > 16000 ? 24000 : r > 12000 ? 16000 : r > 8000 ? 12000 : 8000;
}

Wave DecodeOpus(IReader& reader, SoundDamage* damage)
{
    if (!reader.isOpened() || reader.size() <= 0)
    {
        return {};
    }
    Array<uint8> bytes;
    try
    {
        bytes.resize(static_cast<std::size_t>(reader.size()));
    }
    catch (const std::exception&)
    {
        return {};
    }
    // Shrunk to what was really read; a negative result counts as nothing read.
    bytes.resize(static_cast<std::size_t>(std::max<int64>(0, reader.read(bytes.data(), reader.size()))));
    int error = 0;
    // The library reads from bytes without copying them, so the array has to stay alive and
    // unchanged until op_free.
    OggOpusFile* file = op_open_memory(bytes.data(), bytes.size(), &error);
    if (!file)
    {
        return {};
    }
    Wave wave;
    // opusfile decodes to 48000 Hz whatever rate the file was made from.
    wave.setSamplingRate(48000);
    unsigned holes = 0;
    bool brokeOff = false;
    try
    {
        wave.reserve(DecodeCapacity(op_pcm_total(file, -1), static_cast<int64>(bytes.size())));
        // Room for 5760 stereo frames, or 120 ms at 48000 Hz, the longest Opus packet. The size
        // passed to op_read_stereo counts single values, while its result counts frames.
        alignas(4) opus_int16 buffer[11520];
        for (;;)
        {
            const int frames = op_read_stereo(file, buffer, 11520);
            // A damaged stretch is passed over; a stream that breaks off
            // keeps what came before.
            if (frames == OP_HOLE)
            {
                ++holes;
                continue;
            }
            if (frames < 0)
            {
                brokeOff = true;
            }
            // Zero is the end of the stream; an error leaves through the same break, with brokeOff
            // set.
            if (frames <= 0)
            {
                break;
            }
            const auto* first = reinterpret_cast<const WaveSample*>(buffer);
            wave.samples.insert(wave.samples.end(), first, first + frames);
        }
    }
    catch (const std::bad_alloc&)
    {
        // The emptied Wave also skips the damage note below, and op_free is still reached.
        wave.samples.clear();
    }
    // Only the tail is examined: the last page cannot be longer than OggLargestPage.
    const std::size_t tail = std::min(bytes.size(), platform::media::OggLargestPage);
    const bool cut = !platform::media::EndsOnAWholeOggPage(bytes.data() + bytes.size() - tail, tail);
    if ((holes > 0 || brokeOff || cut) && !wave.isEmpty())
    {
        const String what = DamageText({{holes > 0, SkippedStretches(holes)},
                                        {brokeOff, u"the stream breaks off"},
                                        {cut, u"the file ends inside a page"}});
        // Must come before op_free, as the total is asked of the open file.
        NoteSoundDamage(damage, what, wave.samples.size(), op_pcm_total(file, -1), wave.samplingRate);
    }
    op_free(file);
    return wave;
}

namespace {

constexpr int FrameSize = 960;
constexpr int MaxPacketPerStream = 1275 * 3 + 7;
// One second in granule units.
constexpr ogg_int64_t MaxPageDelay = 48000;
// The most a page can carry: 255 segments of 255 bytes. Passed as the fill size so that libogg
// does not close pages at its smaller default.
constexpr long PageFill = 255 * 255;
const char* const EncoderComment = "ENCODER=Sorvant January 2016";

// Lowest byte first, whatever the machine's own order: 48000 in 4 bytes gives 80 BB 00 00 in hex.
void PutLE(Array<uint8>& out, uint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<uint8>(value >> (8 * i)));
    }
}

// The two numbers behind the signature are version 1 and 2 channels. preSkip counts at 48000 a
// second at any coding rate. Mapping family 0 needs no channel table after it, so the header ends
// there.
Array<uint8> IdentificationHeader(uint32 preSkip, uint32 codingRate)
{
    Array<uint8> head{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2};
    PutLE(head, preSkip, 2);
    PutLE(head, codingRate, 4);
    PutLE(head, 0, 2); // output gain
    head.push_back(0); // channel mapping family
    return head;
}

// The vendor string and the single comment each follow their own length, which leaves out the
// terminating zero.
Array<uint8> CommentHeader()
{
    Array<uint8> tags{'O', 'p', 'u', 's', 'T', 'a', 'g', 's'};
    const char* vendor = opus_get_version_string();
    PutLE(tags, static_cast<uint32>(std::strlen(vendor)), 4);
    tags.insert(tags.end(), vendor, vendor + std::strlen(vendor));
    PutLE(tags, 1, 4);
    PutLE(tags, static_cast<uint32>(std::strlen(EncoderComment)), 4);
    tags.insert(tags.end(), EncoderComment, EncoderComment + std::strlen(EncoderComment));
    return tags;
}

// Stereo frames at the coding rate: the Wave itself, or resampled by the
// mixer's converter with output frame k at the Wave's instant k / g, so
// that the file starts where the Wave does.
class FrameSource
{
public:
    // The total is rounded up: 100 frames at 44100 Hz coded at 48000 give 109, since output frame
    // 108 lies at source position 99.225, still inside, and frame 109 would lie past the end.
    FrameSource(const Wave& wave, uint32 codingRate)
        : m_wave(wave), m_rate(codingRate), m_step(static_cast<double>(wave.samplingRate) / codingRate),
          m_total((static_cast<uint64>(wave.size()) * codingRate + wave.samplingRate - 1) / wave.samplingRate)
    {
    }

    // Up to count frames into out (interleaved floats); returns how many.
    uint32 take(float* out, uint32 count)
    {
        // m_next never passes m_total, so the subtraction cannot wrap; at the end it gives 0.
        const auto n = static_cast<uint32>(std::min<uint64>(count, m_total - m_next));
        if (n > 0)
        {
            m_wave.samplingRate == m_rate ? takeDirect(out, n) : takeResampled(out, n);
            m_next += n;
        }
        return n;
    }

private:
    static float Sample(int16 value) { return value * (1.0f / 32768.0f); }

    void takeDirect(float* out, uint32 n) const
    {
        for (uint32 i = 0; i < n; ++i)
        {
            const WaveSample frame = m_wave.samples[m_next + i];
            out[2 * i] = Sample(frame.left);
            out[2 * i + 1] = Sample(frame.right);
        }
    }

    // Works out each block's start from m_next in whole numbers instead of adding up steps, so
    // rounding does not build up over a long Wave. At 44100 to 48000 the second block has m_next
    // 960 and starts at source frame 882.
    void takeResampled(float* out, uint32 n)
    {
        namespace pa = platform::audio;
        // The first position exactly, as a whole source frame and a fraction.
        const uint64 numerator = m_next * m_wave.samplingRate;
        const uint64 base = numerator / m_rate;
        const double start = static_cast<double>(numerator % m_rate) / m_rate;
        const uint64 rows = pa::ResampleSourceFrames(start, m_step, n);
        m_rows.resize(static_cast<std::size_t>(2 * rows));
        const auto size = static_cast<int64>(m_wave.size());
        // Row j holds source frame base + j less the converter's history, because its filter also
        // needs frames before the position. In the first block that index is negative, hence the
        // signed arithmetic.
        for (uint64 j = 0; j < rows; ++j)
        {
            // Silence before the Wave's first frame and after its last.
            const int64 frame = static_cast<int64>(base + j) - pa::ResampleHistoryFramesFor(m_step);
            const WaveSample sample =
                frame >= 0 && frame < size ? m_wave.samples[static_cast<std::size_t>(frame)] : WaveSample{};
            m_rows[2 * j] = Sample(sample.left);
            m_rows[2 * j + 1] = Sample(sample.right);
        }
        // base is below the Wave's size here, since each output frame's instant lies inside the
        // Wave, so the subtraction cannot wrap.
        pa::ResampleBandLimited(m_rows.data(), 2, start, m_step, m_wave.size() - base, out, n);
    }

    const Wave& m_wave;
    const uint32 m_rate;
    const double m_step;
    // Output frames whose instants lie inside the Wave.
    const uint64 m_total;
    // Counts output frames at the coding rate, not frames of the Wave.
    uint64 m_next = 0;
    Array<float> m_rows;
};

// One 960-frame input of the encoder: the source's frames, then the extra
// frames that flush the encoder's look-ahead, then zeros.
class FrameFeeder
{
public:
    FrameFeeder(FrameSource& source, uint32 extra) : m_source(source), m_extraOwed(extra) {}

    // Returns the source and extra frames without the zero padding, so less than FrameSize means
    // the input has run out. With 1000 source frames and 312 extra, the first call returns 960 and
    // the second 40 + 312 = 352. Extra frames that do not fit stay owed to the next call.
    uint32 fill(float* buffer)
    {
        uint32 k = m_source.take(buffer, FrameSize);
        m_taken += k;
        const uint32 extra = std::min<uint32>(FrameSize - k, m_extraOwed);
        m_extraOwed -= extra;
        std::fill(buffer + 2 * k, buffer + 2 * FrameSize, 0.0f);
        return k + extra;
    }
    // Source frames only, so that the final granule leaves out the extra frames and the padding.
    uint64 framesTaken() const { return m_taken; }

private:
    FrameSource& m_source;
    uint32 m_extraOwed;
    uint64 m_taken = 0;
};

struct EncoderDeleter
{
    void operator()(OpusMSEncoder* encoder) const { opus_multistream_encoder_destroy(encoder); }
};

struct OggStream
{
    ogg_stream_state state;
    // Set only after ogg_stream_init has succeeded, so that the destructor does not clear an
    // uninitialised state.
    bool ready = false;
    ~OggStream()
    {
        if (ready)
        {
            ogg_stream_clear(&state);
        }
    }
};

bool WriteOggPage(const ogg_page& page, IWriter& writer)
{
    const auto header = static_cast<std::size_t>(page.header_len);
    const auto body = static_cast<std::size_t>(page.body_len);
    return writer.write(page.header, header) + writer.write(page.body, body) == header + body;
}

// libogg copies the packet's bytes, so the array is free again once this returns.
bool PacketIn(ogg_stream_state& stream, Array<uint8>& bytes, bool bos, ogg_int64_t granule, ogg_int64_t number)
{
    ogg_packet packet{};
    packet.packet = bytes.data();
    packet.bytes = static_cast<long>(bytes.size());
    packet.b_o_s = bos ? 1 : 0;
    packet.granulepos = granule;
    packet.packetno = number;
    return ogg_stream_packetin(&stream, &packet) == 0;
}

} // namespace

bool EncodeOpus(const Wave& wave, IWriter& writer, int32 kbps)
{
    kbps = std::clamp(kbps, 6, 256);
    if (!writer.isOpened())
    {
        return false;
    }
    const uint32 g = OpusCodingRate(wave.samplingRate);

    int error = 0;
    int streams = 0;
    int coupled = 0;
    unsigned char mapping[2] = {};
    std::unique_ptr<OpusMSEncoder, EncoderDeleter> encoder(opus_multistream_surround_encoder_create(
        static_cast<opus_int32>(g), 2, 0, &streams, &coupled, mapping, OPUS_APPLICATION_AUDIO, &error));
    if (!encoder || error != OPUS_OK)
    {
        return false;
    }
    opus_int32 lookahead = 0;
    OpusMSEncoder* e = encoder.get();
    if (opus_multistream_encoder_ctl(e, OPUS_SET_BITRATE(kbps * 1000)) != OPUS_OK ||
        opus_multistream_encoder_ctl(e, OPUS_SET_VBR(1)) != OPUS_OK ||
        opus_multistream_encoder_ctl(e, OPUS_SET_VBR_CONSTRAINT(0)) != OPUS_OK ||
        opus_multistream_encoder_ctl(e, OPUS_SET_COMPLEXITY(10)) != OPUS_OK ||
        opus_multistream_encoder_ctl(e, OPUS_SET_PACKET_LOSS_PERC(0)) != OPUS_OK ||
        opus_multistream_encoder_ctl(e, OPUS_SET_LSB_DEPTH(16)) != OPUS_OK ||
        opus_multistream_encoder_ctl(e, OPUS_GET_LOOKAHEAD(&lookahead)) != OPUS_OK)
    {
        return false;
    }
    // The encoder reports its look-ahead at the coding rate. At g 24000 a look-ahead of 156 gives
    // preSkip 312, and extra turns that back into 156 frames, which push the Wave's last frames
    // out of the encoder.
    const auto preSkip = static_cast<uint32>((48000 / g) * static_cast<uint32>(lookahead));
    const auto extra = static_cast<uint32>(std::trunc(g / 48000.0 * preSkip));

    Array<uint8> packetBuffer(static_cast<std::size_t>(MaxPacketPerStream) * std::max(streams, 1));
    OggStream stream;
    // The random serial number tells this stream from others it may be chained or multiplexed
    // with.
    if (ogg_stream_init(&stream.state, Random(INT32_MIN, INT32_MAX)) != 0)
    {
        return false;
    }
    stream.ready = true;

    ogg_page page;
    Array<uint8> head = IdentificationHeader(preSkip, g);
    Array<uint8> tags = CommentHeader();
    if (!PacketIn(stream.state, head, true, 0, 0))
    {
        return false;
    }
    // Flushed at once because Ogg Opus wants the identification header alone on the first page,
    // and the comment header to end its page before audio begins.
    while (ogg_stream_flush(&stream.state, &page) != 0)
    {
        if (!WriteOggPage(page, writer))
        {
            return false;
        }
    }
    if (!PacketIn(stream.state, tags, false, 0, 1))
    {
        return false;
    }
    while (ogg_stream_flush(&stream.state, &page) != 0)
    {
        if (!WriteOggPage(page, writer))
        {
            return false;
        }
    }

    FrameSource source(wave, g);
    FrameFeeder feeder(source, extra);
    float input[2 * FrameSize];
    // Granule units a packet covers: 960 at g 48000, 1920 at 24000 and 5760 at 8000.
    const ogg_int64_t step = FrameSize * 48000 / g;
    // The headers took packet numbers 0 and 1; the loop raises this before use, so audio starts at
    // 2.
    ogg_int64_t id = 1;
    ogg_int64_t granule = 0;
    ogg_int64_t lastPageGranule = 0;
    // Segments handed to the stream but not yet written in a page.
    int openSegments = 0;
    bool readAhead = false;
    bool endFlag = false;

    const auto writePage = [&]
    {
        // A page on which no packet ends has no valid granule position, so the last one is kept.
        if (ogg_page_packets(&page) != 0)
        {
            lastPageGranule = ogg_page_granulepos(&page);
        }
        // Byte 26 of an Ogg page header is the page's segment count.
        openSegments -= page.header[26];
        return WriteOggPage(page, writer);
    };

    // Encodes one block a round and reads the next block before handing the packet over, so that
    // the packet is known to be the last in time to carry the end mark. Only the first round fills
    // input itself; later rounds encode what the round before read ahead.
    for (;;)
    {
        ++id;
        bool last = false;
        if (!readAhead)
        {
            last = feeder.fill(input) < FrameSize;
        }
        last = last || endFlag;
        const opus_int32 bytes = opus_multistream_encode_float(e, input, FrameSize, packetBuffer.data(),
                                                               static_cast<opus_int32>(packetBuffer.size()));
        if (bytes < 0)
        {
            return false;
        }
        granule += step;
        // A packet ends with a segment shorter than 255 bytes, so 254 bytes take 1 segment, 255
        // take 2 and 600 take 3.
        const int segments = (bytes + 255) / 255;
        // Writes out the waiting packets first if this one would overfill their page, and so be
        // split, or stretch it beyond a second. granule already includes the new packet.
        while (((segments <= 255 && openSegments + segments > 255) || granule - lastPageGranule > MaxPageDelay) &&
               ogg_stream_flush_fill(&stream.state, &page, PageFill) != 0)
        {
            if (!writePage())
            {
                return false;
            }
        }
        if (!last)
        {
            // input may be overwritten now, as its block is already encoded in packetBuffer. A
            // result of 0 makes the current packet the last; a short one makes the next packet the
            // last.
            const uint32 got = feeder.fill(input);
            readAhead = true;
            endFlag = got < FrameSize;
            last = got == 0;
        }
        ogg_packet packet{};
        packet.packet = packetBuffer.data();
        packet.bytes = bytes;
        packet.e_o_s = last ? 1 : 0;
        packet.packetno = id;
        // The last position counts real frames only, so players cut the padding: 1000 frames at
        // 48000 with preSkip 312 end at 1312, although the two packets cover 1920.
        packet.granulepos =
            last ? static_cast<ogg_int64_t>(std::ceil(feeder.framesTaken() * 48000.0 / g)) + preSkip : granule;
        if (ogg_stream_packetin(&stream.state, &packet) != 0)
        {
            return false;
        }
        openSegments += segments;
        for (;;)
        {
            // Closes the page when one more packet would take it past a second, which at g 48000
            // happens after 50 packets. Otherwise a page comes out only once it is full.
            const bool flush = last || granule + step - lastPageGranule > MaxPageDelay || openSegments >= 255;
            const int got = flush ? ogg_stream_flush_fill(&stream.state, &page, PageFill)
                                  : ogg_stream_pageout_fill(&stream.state, &page, PageFill);
            if (got == 0)
            {
                break;
            }
            if (!writePage())
            {
                return false;
            }
        }
        if (last)
        {
            break;
        }
    }
    return writer.flush();
}

} // namespace sorv
