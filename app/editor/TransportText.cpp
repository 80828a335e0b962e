/*
 * Turns song times in seconds into the transport's text and slider value, with odd input reduced
 * to 0 before any conversion or division.
 */
#include "app/editor/TransportText.hpp"

#include "engine/core/Format.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fumenta {

namespace {

sorv::int32 WholeSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
    {
        return 0;
    }
    // Limited before the cast, because converting a double beyond int32's range is undefined.
    return static_cast<sorv::int32>(std::min(seconds, double(std::numeric_limits<sorv::int32>::max())));
}

sorv::String MinutesAndSeconds(double seconds)
{
    const sorv::int32 whole = WholeSeconds(seconds);
    // 125.9 seconds become 125, shown as "2:05".
    return sorv::Format(whole / 60) + u":" + sorv::Pad(whole % 60, {2, u'0'});
}

} // namespace

sorv::String TransportText(double positionSeconds, double lengthSeconds)
{
    return MinutesAndSeconds(positionSeconds) + u" / " + MinutesAndSeconds(lengthSeconds);
}

double SeekFraction(double positionSeconds, double lengthSeconds)
{
    // Written as a negation so that a NaN length is caught too.
    if (!(lengthSeconds > 0) || !std::isfinite(positionSeconds))
    {
        return 0.0;
    }
    return std::clamp(positionSeconds / lengthSeconds, 0.0, 1.0);
}

} // namespace fumenta
