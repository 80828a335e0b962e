/*
 * Turns a Wave into an encoded file in four stages that build on each other. saveWave writes the
 * temporary WAV and hands it to transcode, which loads it into m_source, lets the method for the
 * chosen format fill m_profile, adds the container, and then encodes into the output. The source
 * must be loaded before the settings, because an MP3's output rate is picked from the source's
 * rate. A stage that fails ends the save with false, and the callers above it add log lines of
 * their own.
 */
#include "engine/media/AudioTranscoder.hpp"

#include "engine/audio/WAVECodec.hpp"
#include "engine/core/BinaryReader.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Logger.hpp"
#include "engine/media/AudioOutputSettings.hpp"
#include "engine/media/MediaByteStreams.hpp"
#include "engine/media/TemporaryWave.hpp"

namespace sorv {

namespace {

void Fail(const String& text)
{
    Logger::Write(LogLevel::Fail, text);
}

// Logs the step's line when it (or one before it) failed; passes ok on.
bool Step(bool ok, const char16_t* name, const char16_t* suffix)
{
    // With ok false, the name GetElement() and the suffix " MP3" log "Failed: GetElement() MP3".
    // Since ok is handed back, calls can be chained so that one failure carries through to the
    // end.
    if (!ok)
    {
        Fail(String(u"Failed: ") + name + suffix);
    }
    return ok;
}

// A temporary file that stays behind does not undo the save; it is logged.
void RemoveTemporary(const FilePath& path)
{
    if (!FileSystem::Remove(path, false))
    {
        Logger::Write(LogLevel::Warning, u"Failed to remove the temporary file " + path);
    }
}

} // namespace

bool AudioTranscoder::saveWave(const Wave& wave, const FilePath& output, AudioFormat format, int32 aacQuality,
                               int32 mp3BitRateIndex)
{
    const FilePath placeholder = FileSystem::NewTempFilePath();
    if (placeholder.isEmpty())
    {
        return false;
    }
    // The WAV gets a name of its own beside the placeholder, so there are two paths to clean up
    // below.
    const FilePath temporaryWave = placeholder + u".wav";
    const TemporaryWave written = WriteTemporaryWave(wave, temporaryWave);
    bool saved = false;
    // The output is touched only after the whole WAV has been written, so a failed temporary write
    // leaves an existing output file as it was.
    if (written == TemporaryWave::Written)
    {
        // A folder that cannot be made fails the output's open below, which
        // logs it.
        (void)FileSystem::CreateParentDirectories(output);
        saved = transcode(temporaryWave, output, format, aacQuality, mp3BitRateIndex);
    }
    // With NameTaken the file at that path is not this save's and must be left alone. Any other
    // result, a failed write included, may have left a WAV behind that has to go.
    if (written != TemporaryWave::NameTaken)
    {
        RemoveTemporary(temporaryWave);
    }
    RemoveTemporary(placeholder);
    return saved;
}

bool AudioTranscoder::transcode(const FilePath& input, const FilePath& output, AudioFormat format, int32 aacQuality,
                                int32 mp3BitRateIndex)
{
    // This comes first because the steps below read m_source.
    if (!OpenFile(input))
    {
        Fail(u"OpenFile に失敗しました。");
        return false;
    }
    switch (format)
    {
    case AudioFormat::MP3:
        if (!configureAudioOutputMP3(mp3BitRateIndex))
        {
            Fail(u"configureAudioOutputMP3 に失敗しました。");
            return false;
        }
        break;
    case AudioFormat::AAC:
        if (!configureAudioOutputAAC(aacQuality))
        {
            Fail(u"configureAudioOutputAAC に失敗しました。");
            return false;
        }
        break;
    case AudioFormat::WMA:
        if (!configureAudioOutputWMA())
        {
            Fail(u"configureAudioOutputWMA に失敗しました。");
            return false;
        }
        break;
    // A format without an encoder here is refused without a log line, and before the output is
    // opened.
    default:
        return false;
    }
    // The muxer is the last setting m_profile needs before encodeToFile uses it.
    if (!configureContainer(format))
    {
        Fail(u"configureContainer に失敗しました。");
        return false;
    }
    if (!encodeToFile(output))
    {
        Fail(u"encodeToFile に失敗しました。");
        return false;
    }
    return true;
}

bool AudioTranscoder::OpenFile(const FilePath& input)
{
    if (!CreateMediaSource(input))
    {
        Fail(u"Failed: CreateMediaSource()");
        return false;
    }
    return true;
}

// A file that does not open and one that decodes to no samples both end as an empty Wave, and both
// count as failure. m_source is overwritten either way, so nothing of an earlier source remains.
bool AudioTranscoder::CreateMediaSource(const FilePath& path)
{
    BinaryReader reader(path);
    m_source = reader.isOpened() ? DecodeWAVE(reader) : Wave();
    return !m_source.isEmpty();
}

// Fills m_profile from what the encoder reports, and leaves it untouched when a step fails. A
// missing encoder logs six lines, one for each step, while a bit rate outside its table logs just
// the last, CopyAllItems().
bool AudioTranscoder::configureFromEncoder(AudioFormat format, const char16_t* suffix, const Optional<uint32>& bitRate,
                                           uint32 sampleRate)
{
    const platform::media::EncoderInfo encoder = m_service.queryEncoder(EncoderOf(format));
    bool ok = Step(encoder.found, u"MFTranscodeGetAudioOutputAvailableTypes()", suffix);
    ok = Step(ok && encoder.sampleFormats > 0, u"GetElementCount()", suffix);
    // A sampleRate of 0 asks for the source's rate: MP3 passes 0, so a 22050 Hz Wave looks for the
    // rate nearest 22050, while WMA always asks for 44100. A result of 0 or less fails the next
    // step.
    const int rate = platform::media::NearestSupportedRate(
        encoder.rates, static_cast<int>(sampleRate ? sampleRate : m_source.samplingRate));
    ok = Step(ok && rate > 0, u"GetElement()", suffix);
    ok = Step(ok && encoder.audio, u"QueryInterface()", suffix);
    ok = Step(ok, u"MFCreateAttributes()", suffix);
    ok = Step(ok && bitRate.hasValue(), u"CopyAllItems()", suffix);
    if (!ok)
    {
        return false;
    }
    m_profile.encoder = EncoderOf(format);
    m_profile.bitRate = bitRate.value();
    m_profile.outputRate = rate;
    m_profile.outputChannels = 2;
    return true;
}

bool AudioTranscoder::configureAudioOutputMP3(int32 mp3BitRateIndex)
{
    return configureFromEncoder(AudioFormat::MP3, u" MP3", MP3BitRate(mp3BitRateIndex), 0);
}

// The bit rate is a constant and so always has a value; the last shared step can fail here only
// because an earlier one did.
bool AudioTranscoder::configureAudioOutputWMA()
{
    if (!configureFromEncoder(AudioFormat::WMA, u" WMA", WMABitRate, WMASampleRate))
    {
        return false;
    }
    // Its container keeps no start delay, and decoders drop the encoder's
    // first frame: without silence there, the Wave's start is lost.
    m_profile.primeEncoderDelay = true;
    m_profile.padToWholeFrame = true;
    return true;
}

// AAC does not go through the shared steps. Its rate is set to 44100 without asking the encoder
// for the nearest one, and a failure logs no step lines, just the one transcode writes.
bool AudioTranscoder::configureAudioOutputAAC(int32 aacQuality)
{
    const Optional<uint32> bitRate = AACBitRate(aacQuality);
    if (!bitRate.hasValue() || !m_service.queryEncoder(EncoderOf(AudioFormat::AAC)).found)
    {
        return false;
    }
    m_profile.encoder = EncoderOf(AudioFormat::AAC);
    m_profile.bitRate = bitRate.value();
    m_profile.outputRate = AACSampleRate;
    m_profile.outputChannels = 2;
    m_profile.padToWholeFrame = true;
    return true;
}

bool AudioTranscoder::configureContainer(AudioFormat format)
{
    if (!m_service.hasMuxer(MuxerOf(format)))
    {
        Fail(u"Failed: SetGUID()");
        return false;
    }
    m_profile.muxer = MuxerOf(format);
    return true;
}

bool AudioTranscoder::encodeToFile(const FilePath& output)
{
    // Refused before a writer is made; transcode logs the failure.
    if (output.isEmpty())
    {
        return false;
    }
    // The old file stays until the new one is complete.
    BinaryWriter writer(output, OpenMode::Replace);
    if (!writer.isOpened())
    {
        Fail(u"Failed: MFCreateTranscodeTopology()");
        Fail(u"Failed: SetTopology()");
        return false;
    }
    return runSession(writer);
}

bool AudioTranscoder::runSession(BinaryWriter& writer)
{
    using platform::media::EncodeStatus;
    WriterOutput output(writer);
    // One sample of the Wave is read as two interleaved 16-bit values, left and right, so the size
    // given is in frames: one second at 44100 Hz is 44100 frames, or 88200 values. The input
    // points straight into m_source, which must not change until encodeAudio returns.
    const platform::media::PcmInput input{reinterpret_cast<const std::int16_t*>(m_source.samples.data()),
                                          m_source.samples.size(), 2, static_cast<int>(m_source.samplingRate)};
    const EncodeStatus status = m_service.encodeAudio(input, m_profile, output);
    if (status != EncodeStatus::Encoded)
    {
        // The session line is for the statuses other than these two; for them encodeToFile's
        // caller still logs its own line.
        if (status != EncodeStatus::EncodeFailed && status != EncodeStatus::TrailerFailed)
        {
            Fail(u"Failed to start the session...");
        }
        // Drops what was written so far, so that a broken encode does not take the old file's
        // place.
        writer.discard();
        return false;
    }
    // Closing can still fail, so its result decides whether the save succeeded.
    return writer.close();
}

} // namespace sorv
