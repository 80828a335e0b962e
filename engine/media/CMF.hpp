#pragma once
// The media component on FFmpeg 5.1 (platform/media), in the module
// libsorv_media.so, which the first call that needs it opens: starting
// cannot fail, and without the module every call fails with its usual line
// and the reason is logged once. Decoding of the first audio stream of an
// MP4/M4A, ASF, MP3 or ADTS file into a Wave, its tags, and saving of MP3,
// AAC and WMA. Every read goes through the engine's readers, every write
// through a writer that replaces the old file only on success.

#include "engine/audio/ISorvantMF.hpp"

#include <array>
#include <mutex>

namespace sorv {

class CMF : public ISorvantMF
{
public:
    // The service of the media module, opened on first use; tests hand in a
    // copy with entries replaced.
    CMF();
    explicit CMF(const platform::media::MediaService& service);

    [[nodiscard]] bool init() override;
    Optional<AudioProperty> getProperty(const FilePath& path) override;
    bool isSupported(AudioFormat format) override;
    Wave decode(IReader& reader) override;
    Wave decodeFile(const FilePath& path) override;
    [[nodiscard]] bool save(const FilePath& path, const Wave& wave, AudioFormat format, int32 aacQuality,
                            int32 mp3BitRateIndex) override;
    [[nodiscard]] bool functions(MFFunctions* out) const override;

private:
    struct Answer
    {
        std::once_flag once;
        bool value = false;
    };

    platform::media::MediaService m_service;
    MFFunctions m_functions;
    bool m_startedMF = false;
    // MP3, AAC and WMA.
    std::array<Answer, 3> m_supported;
};

} // namespace sorv
