#pragma once
// One save of a Wave as MP3, AAC or WMA: the Wave goes to a temporary 16-bit
// WAV, which is read back as the source and encoded into the output through
// a writer that replaces the old file only on success. Every step logs its
// failure; the temporary files are removed in every case.

#include "engine/audio/MFFunctions.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/BinaryWriter.hpp"
#include "engine/core/Optional.hpp"

namespace sorv {

class AudioTranscoder
{
public:
    explicit AudioTranscoder(const MFFunctions& functions) : m_service(*functions.service) {}

    [[nodiscard]] bool saveWave(const Wave& wave, const FilePath& output, AudioFormat format, int32 aacQuality,
                                int32 mp3BitRateIndex);
    [[nodiscard]] bool transcode(const FilePath& input, const FilePath& output, AudioFormat format, int32 aacQuality,
                                 int32 mp3BitRateIndex);

private:
    [[nodiscard]] bool OpenFile(const FilePath& input);
    [[nodiscard]] bool CreateMediaSource(const FilePath& path);
    [[nodiscard]] bool configureAudioOutputMP3(int32 mp3BitRateIndex);
    [[nodiscard]] bool configureAudioOutputAAC(int32 aacQuality);
    [[nodiscard]] bool configureAudioOutputWMA();
    // The steps MP3 and WMA share; once one fails, each later one still
    // logs its own line, with the suffix naming the format.
    [[nodiscard]] bool configureFromEncoder(AudioFormat format, const char16_t* suffix, const Optional<uint32>& bitRate,
                                            uint32 sampleRate);
    [[nodiscard]] bool configureContainer(AudioFormat format);
    [[nodiscard]] bool encodeToFile(const FilePath& output);
    [[nodiscard]] bool runSession(BinaryWriter& writer);

    const platform::media::MediaService& m_service;
    // The temporary WAV, read back.
    Wave m_source;
    // What the output is encoded with.
    platform::media::EncodeSettings m_profile;
};

} // namespace sorv
