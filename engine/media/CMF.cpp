/*
 * Puts the engine's media calls on top of a MediaService and turns its results into Waves,
 * properties and log lines. init must run first: until it sets m_startedMF, the calls that read,
 * save or ask for support answer empty or false. decode and decodeFile share DecodeInto and differ
 * in how they report failure, while save checks its arguments and leaves the work to an
 * AudioTranscoder. The object keeps its own copy of the service, and m_functions hands out a
 * pointer to that copy.
 */
#include "engine/media/CMF.hpp"

#include "engine/audio/SoundDamage.hpp"
#include "engine/core/BinaryReader.hpp"
#include "engine/core/Logger.hpp"
#include "engine/media/AudioOutputSettings.hpp"
#include "engine/media/AudioTranscoder.hpp"
#include "engine/media/MediaByteStreams.hpp"
#include "platform/media/OnDemandMediaService.hpp"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

namespace sorv {

namespace {

void ForwardLibraryLine(const char* line)
{
    Logger::Write(LogLevel::Debug, FromUTF8(line));
}

void ReportLoadFailure(const char* reason)
{
    Logger::Write(LogLevel::Warning, u"メディアライブラリのロードに失敗しました: " + FromUTF8(reason));
}

// Out-of-range values stop at the nearest end instead of wrapping: -1 becomes 0, and 5000000000
// becomes 4294967295.
uint32 ClampToUInt32(std::int64_t value)
{
    return static_cast<uint32>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<uint32>::max()));
}

// Decodes through the stream's synchronous half; the stream goes with the
// last reference.
platform::media::DecodeResult DecodeInto(const platform::media::MediaService& service, IReader& reader, Wave& wave)
{
    ReaderStream* stream = ReaderStream::Create(reader);
    ReaderStreamInput input(*stream);
    // Receives the decoded sound block by block and adds it to the wave; false means the block was
    // not taken.
    const auto append = [&wave](const std::int16_t* stereo, std::size_t frames)
    {
        // Keeps the sample count within uint32. The room left is compared, rather than a sum that
        // could overflow: with 4294967290 samples held there is room for 5 more, so a block of 6
        // is refused.
        if (frames > std::numeric_limits<uint32>::max() - wave.samples.size())
        {
            return false;
        }
        // A very long file can run out of memory here. Both exceptions become false, so neither
        // travels up through the service's decoder.
        try
        {
            // A WaveSample has the layout of one stereo pair of 16-bit values, so adding frames to
            // the pointer steps over whole pairs.
            const auto* first = reinterpret_cast<const WaveSample*>(stereo);
            wave.samples.insert(wave.samples.end(), first, first + frames);
            return true;
        }
        catch (const std::bad_alloc&)
        {
        }
        catch (const std::length_error&)
        {
        }
        return false;
    };
    const platform::media::DecodeResult result =
        service.decodeAudio(input, Wave::MinSamplingRate, Wave::MaxSamplingRate, append);
    stream->release();
    // Only Decoded keeps the samples. After any other status the wave is empty, which lets the
    // callers return it as it is.
    if (result.status == platform::media::DecodeStatus::Decoded)
    {
        wave.setSamplingRate(static_cast<uint32>(result.rate));
    }
    else
    {
        // Nothing of a decode whose reader failed is kept.
        wave = Wave();
    }
    return result;
}

// A damaged file that still decoded: what came is kept, and one line says
// what was lost.
void ReportKeptDamage(const String& file, const platform::media::DecodeResult& result)
{
    // Failed decodes are reported by the callers, and a file without damage needs no line.
    if (result.status != platform::media::DecodeStatus::Decoded || result.damage.empty())
    {
        return;
    }
    SoundDamage damage;
    damage.what = FromUTF8(result.damage);
    damage.decodedSeconds = result.seconds;
    // A file that declares no length leaves damage.declaredSeconds at its default.
    if (result.declaredSeconds)
    {
        damage.declaredSeconds = *result.declaredSeconds;
    }
    ReportSoundDamage(file, damage);
}

// Gives the index of a format in m_supported, or -1 for one that cannot be saved. A new format
// needs both a case here and a larger array, since isSupported uses the slot without a further
// check.
int FormatSlot(AudioFormat format)
{
    switch (format)
    {
    case AudioFormat::MP3:
        return 0;
    case AudioFormat::AAC:
        return 1;
    case AudioFormat::WMA:
        return 2;
    default:
        return -1;
    }
}

} // namespace

CMF::CMF() : CMF(platform::media::ModuleMediaService())
{
}

CMF::CMF(const platform::media::MediaService& service) : m_service(service)
{
    // Points into this object, so whoever holds the functions must not use them after the CMF is
    // gone. The once_flags in m_supported keep a CMF from being copied, so the pointer cannot end
    // up in a copy that refers to another object.
    m_functions.service = &m_service;
}

bool CMF::init()
{
    // Neither opens the library: it is loaded by the first call that needs it.
    m_service.routeLoadFailure(ReportLoadFailure);
    m_service.routeLog(ForwardLibraryLine);
    m_startedMF = true;
    return true;
}

Optional<AudioProperty> CMF::getProperty(const FilePath& path)
{
    if (!m_startedMF || path.isEmpty())
    {
        return {};
    }
    BinaryReader reader(path);
    // Stays empty when the file does not open as well as when no tags can be read, so both cases
    // log the same line below.
    std::optional<platform::media::MediaTags> tags;
    if (reader.isOpened())
    {
        ReaderStream* stream = ReaderStream::Create(reader);
        ReaderStreamInput input(*stream);
        tags = m_service.readTags(input);
        stream->release();
    }
    if (!tags)
    {
        Logger::Write(LogLevel::Fail, u"Failed: CreateObjectFromURL()");
        return {};
    }
    AudioProperty property;
    property.durationMs = ClampToUInt32(tags->durationMs);
    property.bitrate = ClampToUInt32(tags->bitRate);
    property.title = FromUTF8(tags->title);
    property.artist = FromUTF8(tags->artist);
    property.album = FromUTF8(tags->album);
    property.albumArtist = FromUTF8(tags->albumArtist);
    property.year = LeadingNumber(FromUTF8(tags->date));
    property.trackNumber = LeadingNumber(FromUTF8(tags->track));
    return property;
}

bool CMF::isSupported(AudioFormat format)
{
    const int slot = FormatSlot(format);
    // Checked before call_once, so that a question asked before init gets false without that
    // answer being kept for good.
    if (!m_startedMF || slot < 0)
    {
        return false;
    }
    Answer& answer = m_supported[static_cast<std::size_t>(slot)];
    // The encoder is looked up once per format and the answer, yes or no, holds for the life of
    // this object. Threads that ask at the same time wait here for the first one's answer.
    std::call_once(answer.once,
                   [&]
                   {
                       const platform::media::EncoderInfo encoder = m_service.queryEncoder(EncoderOf(format));
                       // The same conditions the MP3 and WMA saves need, and the muxer is asked
                       // about only when the encoder passes.
                       answer.value = encoder.found && encoder.audio && encoder.sampleFormats > 0 &&
                                      m_service.hasMuxer(MuxerOf(format));
                   });
    return answer.value;
}

Wave CMF::decode(IReader& reader)
{
    if (!m_startedMF || !reader.isOpened())
    {
        return {};
    }
    Wave wave;
    const platform::media::DecodeResult result = DecodeInto(m_service, reader, wave);
    // A decoded Wave returns from inside the switch, so the code after it sees failures only.
    // ReadError has no line of its own and is logged just when the result describes damage.
    switch (result.status)
    {
    case platform::media::DecodeStatus::NotAContainer:
        Logger::Write(LogLevel::Fail, u"fail: MFCreateSourceReaderFromByteStream");
        break;
    case platform::media::DecodeStatus::NoAudio:
        Logger::Write(LogLevel::Fail, u"fail: configureAudioStream (対応していないオーディオフォーマットです)");
        break;
    case platform::media::DecodeStatus::Decoded:
        // A reader brings no path, so the file name is left empty.
        ReportKeptDamage(String(), result);
        return wave;
    case platform::media::DecodeStatus::ReadError:
        break;
    }
    if (!result.damage.empty())
    {
        Logger::Write(LogLevel::Fail, u"fail: decode 音声データが壊れています (" + FromUTF8(result.damage) + u")");
    }
    return wave;
}

Wave CMF::decodeFile(const FilePath& path)
{
    if (!m_startedMF)
    {
        return {};
    }
    BinaryReader reader(path);
    if (!reader.isOpened())
    {
        Logger::Write(LogLevel::Fail, u"fail: MFCreateSourceReaderFromURL");
        return {};
    }
    Wave wave;
    const platform::media::DecodeResult result = DecodeInto(m_service, reader, wave);
    // Unlike decode, this logs one line for every kind of failure, and a second with the path when
    // damage was described.
    if (result.status == platform::media::DecodeStatus::Decoded)
    {
        ReportKeptDamage(path, result);
        return wave;
    }
    Logger::Write(LogLevel::Fail, u"fail: loadFile 対応していないオーディオファイル形式です");
    if (!result.damage.empty())
    {
        Logger::Write(LogLevel::Fail,
                      u"fail: loadFile 音声ファイルが壊れています: " + path + u" (" + FromUTF8(result.damage) + u")");
    }
    return wave;
}

bool CMF::save(const FilePath& path, const Wave& wave, AudioFormat format, int32 aacQuality, int32 mp3BitRateIndex)
{
    // An empty Wave is refused here, since it would fail anyway when its temporary WAV is read
    // back.
    if (!m_startedMF || path.isEmpty() || wave.isEmpty())
    {
        return false;
    }
    // Values outside the tables are refused before anything is written.
    if ((format == AudioFormat::AAC && !AACBitRate(aacQuality).hasValue()) ||
        (format == AudioFormat::MP3 && !MP3BitRate(mp3BitRateIndex).hasValue()))
    {
        return false;
    }
    // A new transcoder for each save starts with fresh settings, so the silence and padding set
    // for WMA cannot reach a later MP3. aacQuality matters for AAC alone, and mp3BitRateIndex for
    // MP3 alone.
    return AudioTranscoder(m_functions).saveWave(wave, path, format, aacQuality, mp3BitRateIndex);
}

bool CMF::functions(MFFunctions* out) const
{
    // Works before init too, as the pointer is set in the constructor.
    if (!out)
    {
        return false;
    }
    *out = m_functions;
    return true;
}

} // namespace sorv
