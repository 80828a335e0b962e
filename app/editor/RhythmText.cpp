/*
 * Splits the typed text at its slashes, then checks the numbers; after a refusal for a bad value
 * the parts read stay in the result, while a text without a slash leaves both at 0.
 */
#include "app/editor/RhythmText.hpp"

namespace fumenta {

RhythmReading ReadRhythm(sorv::StringView text)
{
    RhythmReading reading;
    const std::size_t slash = text.find(u'/');
    if (slash == sorv::StringView::npos)
    {
        reading.refusal = RhythmNoSlashText;
        return reading;
    }
    const sorv::StringView rest = text.substr(slash + 1);
    reading.numerator = sorv::ParseInt(text.substr(0, slash));
    // Without a second slash the whole rest is the denominator, so "3/4" and "3/4/8" both give 4.
    reading.denominator = sorv::ParseInt(rest.substr(0, rest.find(u'/')));
    const sorv::int32 d = reading.denominator;
    if (reading.numerator < 1 || d < 1)
    {
        reading.refusal = RhythmNotPositiveText;
    }
    else if (d != 4 && d != 8 && d != 16 && d != 32 && d != 64)
    {
        reading.refusal = RhythmDenominatorText;
    }
    return reading;
}

} // namespace fumenta
