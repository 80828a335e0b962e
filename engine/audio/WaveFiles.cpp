// Wave::Load and Wave::save: the choice of codec for a file.
#include "engine/audio/AudioDecoding.hpp"
#include "engine/audio/ISorvantMF.hpp"
#include "engine/audio/ISorvantMP3.hpp"
#include "engine/audio/OggVorbisCodec.hpp"
#include "engine/audio/OpusCodec.hpp"
#include "engine/audio/WAVECodec.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/BinaryReader.hpp"
#include "engine/core/BinaryWriter.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"

namespace sorv {

namespace {

constexpr uint32 MessageOpenFailed = 67;
// Wave::save takes no quality argument, so these fixed settings are what the encoders get.
constexpr int32 SaveVorbisQuality = 60;
constexpr int32 SaveOpusKbps = 96;
constexpr int32 SaveAACQuality = 2;
constexpr int32 SaveMP3BitRateIndex = 10;

// A file goes to the media component by path; an embedded resource is
// decoded from its reader, without a temporary copy.
Wave DecodeThroughMedia(BinaryReader& reader, const FilePath& path)
{
    ISorvantMF* media = SorvantEngine::GetMF();
    if (FileSystem::IsEmbedded(path))
    {
        return media ? media->decode(reader) : Wave();
    }
    // From here on the path alone is passed on, so the open file is released first. This must stay
    // after the embedded branch, which still decodes from the reader.
    reader.close();
    return media ? media->decodeFile(path) : Wave();
}

// Runs the encoder against a Replace writer and commits through close(). If encode reports
// failure, discard() drops the partial output and an old file at the path stays as it was. If the
// writer did not open, close() returns false whatever encode said.
template <class Encode> bool SaveThroughWriter(const FilePath& path, Encode encode)
{
    BinaryWriter writer(path, OpenMode::Replace);
    if (!encode(writer))
    {
        writer.discard();
        return false;
    }
    return writer.close();
}

} // namespace

// MP3 needs the media component when its own decoder is missing or unavailable. Unspecified gives
// false, so Load sends unrecognised content on to DecodeAudio, which answers with an empty Wave.
bool NeedsMediaComponent(AudioFormat format)
{
    if (format == AudioFormat::MP3)
    {
        const ISorvantMP3* mp3 = SorvantEngine::GetMP3();
        return !mp3 || !mp3->isAvailable();
    }
    return format == AudioFormat::AAC || format == AudioFormat::WMA;
}

Wave DecodeAudio(IReader& reader, AudioFormat format, SoundDamage* damage)
{
    switch (format)
    {
    case AudioFormat::WAVE:
        return DecodeWAVE(reader, damage);
    case AudioFormat::OggVorbis:
        return DecodeOggVorbis(reader, damage);
    case AudioFormat::Opus:
        return DecodeOpus(reader, damage);
    case AudioFormat::MP3:
    {
        ISorvantMP3* mp3 = SorvantEngine::GetMP3();
        // Checked again here because DecodeAudio can be called without asking NeedsMediaComponent
        // first.
        return mp3 && mp3->isAvailable() ? mp3->decode(reader, damage) : Wave();
    }
    case AudioFormat::AAC:
    case AudioFormat::WMA:
    case AudioFormat::Unspecified:
        break;
    }
    return {};
}

Wave Wave::Load(const FilePath& path)
{
    BinaryReader reader(path);
    if (!reader.isOpened())
    {
        Logger::WriteMessage(LogLevel::Fail, MessageOpenFailed, path);
        return {};
    }
    const AudioFormat format = AudioFormatFromContent(reader, String());
    if (NeedsMediaComponent(format))
    {
        return DecodeThroughMedia(reader, path);
    }
    SoundDamage damage;
    // Damage does not discard the result: whatever was decoded is returned, and the damage is
    // reported beside it.
    Wave wave = DecodeAudio(reader, format, &damage);
    if (damage.any())
    {
        ReportSoundDamage(path, damage);
    }
    return wave;
}

bool Wave::save(const FilePath& path, AudioFormat format) const
{
    // Refused before a writer is opened, so saving the empty Wave of a failed load cannot replace
    // an existing file.
    if (isEmpty() || path.isEmpty())
    {
        return false;
    }
    if (format == AudioFormat::Unspecified)
    {
        // A given format wins over the extension: Opus with a path ending in .wav writes Opus
        // data.
        format = AudioFormatFromExtension(path);
    }
    switch (format)
    {
    case AudioFormat::WAVE:
        return SaveThroughWriter(path, [&](IWriter& w) { return EncodeWAVE(*this, w, WAVEFormat::Signed16); });
    case AudioFormat::OggVorbis:
        return SaveThroughWriter(path, [&](IWriter& w) { return EncodeOggVorbis(*this, w, SaveVorbisQuality, {}); });
    case AudioFormat::Opus:
        return SaveThroughWriter(path, [&](IWriter& w) { return EncodeOpus(*this, w, SaveOpusKbps); });
    case AudioFormat::MP3:
    case AudioFormat::AAC:
    case AudioFormat::WMA:
    {
        // Unlike loading, MP3 does not look at the MP3 component here. The media component gets
        // the path itself, so SaveThroughWriter plays no part.
        ISorvantMF* media = SorvantEngine::GetMF();
        return media && media->save(path, *this, format, SaveAACQuality, SaveMP3BitRateIndex);
    }
    case AudioFormat::Unspecified:
        break;
    }
    return false;
}

} // namespace sorv
