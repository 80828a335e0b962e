/*
 * Clamps both settings, the rate on an exponential scale: 10 gives 525 words, cut to 450; -10
 * gives about 58, raised to 80.
 */
#include "platform/speech/EspeakSettings.hpp"

#include <algorithm>
#include <cmath>

namespace sorv::platform::speech {

int WordsPerMinute(int rate)
{
    const double wpm = 175.0 * std::pow(3.0, std::clamp(rate, -10, 10) / 10.0);
    return static_cast<int>(std::lround(std::clamp(wpm, 80.0, 450.0)));
}

int SynthesiserVolume(int volume)
{
    return std::clamp(volume, 0, 100);
}

} // namespace sorv::platform::speech
