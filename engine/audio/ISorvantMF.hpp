#pragma once
// The media component: decoding by path and saving of MP3, AAC and WMA.

#include "engine/audio/Wave.hpp"
#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantMF : public ISorvantComponent
{
public:
    virtual bool init() = 0;
    // Empty on any failure.
    virtual Wave decodeFile(const FilePath& path) = 0;
    // aacQuality 0..3, mp3BitRateIndex into the encoder's rate table.
    virtual bool save(const FilePath& path, const Wave& wave, AudioFormat format, int32 aacQuality,
                      int32 mp3BitRateIndex) = 0;
};

} // namespace sorv
