#pragma once
// The media component, on FFmpeg 5.1 (CMF.hpp): decoding of AAC, WMA and MP3
// files into a Wave, their tags, and saving of MP3, AAC and WMA.

#include "engine/audio/AudioProperty.hpp"
#include "engine/audio/MFFunctions.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantMF : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    // Empty when not started, for an empty path, or a file that is not an
    // accepted container.
    virtual Optional<AudioProperty> getProperty(const FilePath& path) = 0;
    // Whether the format can be saved; decided once per format.
    virtual bool isSupported(AudioFormat format) = 0;
    // Empty on any failure.
    virtual Wave decode(IReader& reader) = 0;
    virtual Wave decodeFile(const FilePath& path) = 0;
    // aacQuality 0..3, mp3BitRateIndex 0..13; other values answer false.
    [[nodiscard]] virtual bool save(const FilePath& path, const Wave& wave, AudioFormat format, int32 aacQuality,
                                    int32 mp3BitRateIndex) = 0;
    // False only for a null out.
    [[nodiscard]] virtual bool functions(MFFunctions* out) const = 0;
};

} // namespace sorv
