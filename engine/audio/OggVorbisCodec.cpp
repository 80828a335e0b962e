#include "engine/audio/OggVorbisCodec.hpp"

#include "engine/audio/DecodeCapacity.hpp"
#include "engine/audio/ReaderCallbacks.hpp"
#include "engine/core/Random.hpp"
#include "platform/media/OggPageEnd.hpp"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <string>

namespace sorv {

namespace {

size_t VorbisRead(void* buffer, size_t size, size_t count, void* source)
{
    if (size == 0 || count > SIZE_MAX / size)
    {
        return 0;
    }
    return reader_callbacks::Read(*static_cast<IReader*>(source), buffer, size * count);
}

int VorbisSeek(void* source, ogg_int64_t offset, int origin)
{
    return reader_callbacks::Seek(*static_cast<IReader*>(source), offset, origin) < 0 ? -1 : 0;
}

int VorbisClose(void*)
{
    return 0;
}

long VorbisTell(void* source)
{
    return static_cast<long>(static_cast<IReader*>(source)->getPos());
}

constexpr ov_callbacks ReaderIO{VorbisRead, VorbisSeek, VorbisClose, VorbisTell};
// At most one read's worth a call, as the library decodes a packet at a time.
constexpr int ReadBytes = 4096;

// Frames decoded so far at the front of the storage, room behind them;
// stereo links are read straight into that room.
class FrameStore
{
public:
    explicit FrameStore(Wave& wave) : m_wave(wave) {}

    // Room for the frames behind those filled; growing throws bad_alloc when
    // memory runs out.
    WaveSample* room(std::size_t frames)
    {
        if (m_filled + frames > m_wave.samples.size())
        {
            m_wave.samples.resize(std::max(m_filled + frames, m_wave.samples.size() + m_wave.samples.size() / 2));
        }
        return m_wave.samples.data() + m_filled;
    }
    void commit(std::size_t frames) { m_filled += frames; }
    void finish() { m_wave.samples.resize(m_filled); }

private:
    Wave& m_wave;
    std::size_t m_filled = 0;
};

// Whether a whole page of the stream starts at the position.
bool PageOfStreamAt(const IReader& reader, int64 at, long serial)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* room = ogg_sync_buffer(&sync, static_cast<long>(platform::media::OggLargestPage));
    const int64 got = room ? reader.lookahead(room, at, static_cast<int64>(platform::media::OggLargestPage)) : 0;
    ogg_page page;
    const bool found = got > 0 && ogg_sync_wrote(&sync, static_cast<long>(got)) == 0 &&
                       ogg_sync_pageout(&sync, &page) == 1 && ogg_page_serialno(&page) == serial;
    ogg_sync_clear(&sync);
    return found;
}

// The next whole page of the stream after the position. The library's map
// of the stream ends at a page whose broken header claims more bytes than
// the file has, and the pages after it are never reached: each capture
// pattern is tried, since the broken page hides those behind it.
std::optional<int64> NextPageOfStream(const IReader& reader, int64 from, long serial)
{
    constexpr std::array<char, 4> capture{'O', 'g', 'g', 'S'};
    std::array<char, ReadBytes> window;
    for (int64 at = from;;)
    {
        const int64 got = reader.lookahead(window.data(), at, static_cast<int64>(window.size()));
        if (got < static_cast<int64>(capture.size()))
        {
            return std::nullopt;
        }
        const auto end = window.begin() + got;
        for (auto c = std::search(window.begin(), end, capture.begin(), capture.end()); c != end;
             c = std::search(c + 1, end, capture.begin(), capture.end()))
        {
            const int64 page = at + (c - window.begin());
            if (PageOfStreamAt(reader, page, serial))
            {
                return page;
            }
        }
        // A pattern across the window's end is found in the next one.
        at += got - static_cast<int64>(capture.size() - 1);
    }
}

// The file read in order with the bytes between cut and resume left out,
// so that the library meets the pages after a broken one as after a hole.
struct SplicedInput
{
    const IReader& reader;
    int64 cut;
    int64 resume;
    int64 position = 0;
};

size_t SplicedRead(void* buffer, size_t size, size_t count, void* source)
{
    auto& input = *static_cast<SplicedInput*>(source);
    if (size == 0 || count > SIZE_MAX / size)
    {
        return 0;
    }
    const int64 wanted = static_cast<int64>(std::min<size_t>(size * count, INT32_MAX));
    const int64 from = input.position < input.cut ? input.position : input.position - input.cut + input.resume;
    const int64 most = input.position < input.cut ? std::min(wanted, input.cut - input.position) : wanted;
    const int64 got = input.reader.lookahead(buffer, from, most);
    if (got <= 0)
    {
        return 0;
    }
    input.position += got;
    return static_cast<size_t>(got);
}

constexpr ov_callbacks SplicedIO{SplicedRead, nullptr, VorbisClose, nullptr};

// An open stream, cleared on every path.
class VorbisStream
{
public:
    VorbisStream(void* source, const ov_callbacks& io)
        : m_opened(ov_open_callbacks(source, &m_file, nullptr, 0, io) == 0)
    {
    }
    ~VorbisStream()
    {
        if (m_opened)
        {
            ov_clear(&m_file);
        }
    }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    // Open, of one or two channels.
    bool usable()
    {
        const vorbis_info* info = m_opened ? ov_info(&m_file, -1) : nullptr;
        return info && info->channels >= 1 && info->channels <= 2;
    }
    OggVorbis_File& file() { return m_file; }

private:
    OggVorbis_File m_file;
    bool m_opened;
};

struct StreamDecode
{
    unsigned holes = 0;
    bool brokeOff = false;
    // Read to the end of the stream (not stopped at a link of another
    // channel count).
    bool ended = false;
};

// Decodes the stream into the Wave; throws bad_alloc when memory runs out.
StreamDecode DecodeStream(OggVorbis_File& file, Wave& wave, uint32 capacity)
{
    constexpr std::size_t ReadFrames = ReadBytes / 4;
    FrameStore store(wave);
    StreamDecode result;
    // The stream's total and one read more, so a known length never grows.
    wave.samples.resize(capacity + ReadFrames);
    int16 mono[ReadBytes / 2];
    for (;;)
    {
        // Mono links arrive as one value a frame; they fill both channels.
        int link = 0;
        const int channels = ov_info(&file, -1) ? ov_info(&file, -1)->channels : 0;
        char* target = channels == 2 ? reinterpret_cast<char*>(store.room(ReadFrames)) : reinterpret_cast<char*>(mono);
        const long got = ov_read(&file, target, ReadBytes, 0, 2, 1, &link);
        if (got == 0)
        {
            result.ended = true;
            break;
        }
        // A damaged stretch is passed over; a stream that breaks off keeps
        // what came before.
        if (got == OV_HOLE)
        {
            ++result.holes;
            continue;
        }
        if (got < 0)
        {
            result.brokeOff = true;
            break;
        }
        // A chained link of another channel count ends the song there.
        const vorbis_info* linkInfo = ov_info(&file, link);
        if (!linkInfo || linkInfo->channels != channels)
        {
            break;
        }
        if (channels == 2)
        {
            store.commit(static_cast<std::size_t>(got) / 4);
            continue;
        }
        const std::size_t values = static_cast<std::size_t>(got) / 2;
        WaveSample* out = store.room(values);
        for (std::size_t i = 0; i < values; ++i)
        {
            out[i] = {mono[i], mono[i]};
        }
        store.commit(values);
    }
    store.finish();
    return result;
}

} // namespace

Wave DecodeOggVorbis(IReader& reader, SoundDamage* damage)
{
    if (!reader.isOpened())
    {
        return {};
    }
    VorbisStream stream(&reader, ReaderIO);
    if (!stream.usable())
    {
        return {};
    }
    OggVorbis_File& file = stream.file();
    const vorbis_info* info = ov_info(&file, -1);
    Wave wave;
    wave.setSamplingRate(info->rate > 0 ? static_cast<uint32>(std::min<long>(info->rate, UINT32_MAX))
                                        : Wave::DefaultSamplingRate);
    const uint32 capacity = DecodeCapacity(ov_pcm_total(&file, -1), reader.size());
    StreamDecode decode;
    // The last page's position gives the length exactly, and the library
    // passes over a page it cannot read without a word: a stream that ends
    // short of it lost pages. Lost first pages make the library start the
    // stream at the first page it could read, after sound.
    const ogg_int64_t skippedStart = ov_seekable(&file) ? std::max<ogg_int64_t>(file.pcmlengths[0], 0) : 0;
    ogg_int64_t total = ov_pcm_total(&file, -1) + (ov_pcm_total(&file, -1) > 0 ? skippedStart : 0);
    bool resumed = false;
    try
    {
        decode = DecodeStream(file, wave, capacity);
        const int64 mapEnd = ov_raw_tell(&file);
        const std::optional<int64> next = decode.ended && decode.holes == 0
                                              ? NextPageOfStream(reader, mapEnd, ov_serialnumber(&file, -1))
                                              : std::nullopt;
        if (next)
        {
            // Read again in order, the broken page left out.
            SplicedInput spliced{reader, mapEnd, *next};
            VorbisStream rest(&spliced, SplicedIO);
            Wave again;
            again.setSamplingRate(wave.samplingRate);
            const StreamDecode againDecode =
                rest.usable() ? DecodeStream(rest.file(), again, capacity) : StreamDecode{};
            if (again.samples.size() > wave.samples.size())
            {
                wave = std::move(again);
                decode = againDecode;
            }
            // The map's length ends at the broken page.
            total = -1;
            resumed = true;
        }
    }
    catch (const std::exception&)
    {
        return {};
    }
    const bool cut = !EndsOnAWholeOggPage(reader);
    const bool lost = decode.ended && total > 0 && static_cast<uint64>(total) > wave.samples.size();
    if (((decode.holes > 0 || decode.brokeOff || cut) && !wave.isEmpty()) || lost || resumed)
    {
        const String what = DamageText({{decode.holes > 0, SkippedStretches(decode.holes)},
                                        {lost && decode.holes == 0, u"pages that cannot be read are skipped"},
                                        {resumed && decode.holes == 0, u"the pages after a broken one are not reached"},
                                        {decode.brokeOff, u"the stream breaks off"},
                                        {cut, u"the file ends inside a page"}});
        NoteSoundDamage(damage, what, wave.samples.size(), total, wave.samplingRate);
    }
    return wave;
}

Optional<VorbisLength> ReadOggVorbisLength(IReader& reader)
{
    if (!reader.isOpened())
    {
        return {};
    }
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, ReaderIO) != 0)
    {
        return {};
    }
    Optional<VorbisLength> length;
    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (info && info->channels >= 1 && info->channels <= 2 && ov_streams(&file) == 1 && total > 0 && total <= INT32_MAX)
    {
        const uint32 rate =
            info->rate > 0 ? static_cast<uint32>(std::min<long>(info->rate, UINT32_MAX)) : Wave::DefaultSamplingRate;
        length = VorbisLength{static_cast<uint32>(total), Wave::ClampSamplingRate(rate)};
    }
    ov_clear(&file);
    return length;
}

namespace {

constexpr int BlockFrames = 4096;

// Owns the encoder state, so every path clears it.
struct VorbisEncoder
{
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool analysing = false;
    bool streaming = false;

    VorbisEncoder()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisEncoder()
    {
        if (streaming)
        {
            ogg_stream_clear(&stream);
        }
        if (analysing)
        {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;
};

bool WritePage(const ogg_page& page, IWriter& writer)
{
    const auto header = static_cast<std::size_t>(page.header_len);
    const auto body = static_cast<std::size_t>(page.body_len);
    return writer.write(page.header, header) == header && writer.write(page.body, body) == body;
}

void AddComment(vorbis_comment& comment, const char* tag, const std::string& value)
{
    vorbis_comment_add_tag(&comment, tag, value.c_str());
}

} // namespace

bool EncodeOggVorbis(const Wave& wave, IWriter& writer, int32 quality, const Optional<VorbisLoopTags>& loop)
{
    if (!writer.isOpened())
    {
        return false;
    }
    const uint64 frames = wave.samples.size();
    if (loop.hasValue() &&
        (loop.value().loopStart > frames || uint64(loop.value().loopStart) + loop.value().loopLength > frames))
    {
        return false;
    }
    VorbisEncoder encoder;
    const float baseQuality = quality == 0 ? -0.1f : static_cast<float>(quality) * 0.01f;
    if (vorbis_encode_init_vbr(&encoder.info, 2, static_cast<long>(wave.samplingRate), baseQuality) != 0)
    {
        return false;
    }
    AddComment(encoder.comment, "ENCODER", "Sorvant");
    if (loop.hasValue())
    {
        AddComment(encoder.comment, "LOOPSTART", std::to_string(loop.value().loopStart));
        AddComment(encoder.comment, "LOOPLENGTH", std::to_string(loop.value().loopLength));
    }
    vorbis_analysis_init(&encoder.dsp, &encoder.info);
    vorbis_block_init(&encoder.dsp, &encoder.block);
    encoder.analysing = true;
    ogg_stream_init(&encoder.stream, Random(INT32_MIN, INT32_MAX));
    encoder.streaming = true;

    ogg_packet headers[3];
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& packet : headers)
    {
        ogg_stream_packetin(&encoder.stream, &packet);
    }
    bool written = true;
    ogg_page page;
    while (written && ogg_stream_flush(&encoder.stream, &page) != 0)
    {
        written = WritePage(page, writer);
    }

    std::size_t next = 0;
    bool ended = false;
    while (written && !ended)
    {
        const std::size_t count = std::min<std::size_t>(BlockFrames, frames - next);
        if (count > 0)
        {
            float** channels = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
            {
                const WaveSample frame = wave.samples[next + i];
                channels[0][i] = frame.left * (1.0f / 32768.0f);
                channels[1][i] = frame.right * (1.0f / 32768.0f);
            }
            next += count;
        }
        vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
        while (written && !ended && vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1)
        {
            vorbis_analysis(&encoder.block, nullptr);
            vorbis_bitrate_addblock(&encoder.block);
            ogg_packet packet;
            while (written && !ended && vorbis_bitrate_flushpacket(&encoder.dsp, &packet) == 1)
            {
                // The last packet goes on a page of its own, after a page
                // that ends where the audio before it does: readers that
                // trim the end by the last page's packets and the page
                // before it (and not only by the granule) then give the
                // exact length, also when all audio fits on one page.
                while (written && packet.e_o_s && ogg_stream_flush(&encoder.stream, &page) != 0)
                {
                    written = WritePage(page, writer);
                }
                ogg_stream_packetin(&encoder.stream, &packet);
                while (written && !ended && ogg_stream_pageout(&encoder.stream, &page) != 0)
                {
                    written = WritePage(page, writer);
                    ended = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    return writer.flush() && written;
}

} // namespace sorv
