/*
 * Turns descriptions of input devices into pens and their raw valuator values into packets of
 * pressure, azimuth and altitude. Devices are filtered first, and one pressure axis is taken from
 * the resulting pens. After that, each event's values are merged into a pen's readings, from which
 * a packet is computed on that shared axis. No state is kept here: the caller holds the pens,
 * readings and axis between calls.
 */
#include "platform/devices/PenDevices.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorv::platform::devices {

namespace {

constexpr double MaximumTiltDegrees = 89.0;

bool IsPointerSlave(PenDeviceUse use)
{
    return use == PenDeviceUse::SlavePointer || use == PenDeviceUse::FloatingSlave;
}

// Takes the first valuator with the label whose range is finite and not empty; one with a bad
// range is passed over, so a later one can still match.
std::optional<PenValuator> FindAxis(const PenDeviceDescription& device, PenAxisLabel label)
{
    for (const PenValuator& valuator : device.valuators)
    {
        if (valuator.label == label && std::isfinite(valuator.minimum) && std::isfinite(valuator.maximum) &&
            valuator.maximum > valuator.minimum)
        {
            return valuator;
        }
    }
    return std::nullopt;
}

double TenthsOfDegree(double radians)
{
    return std::round(radians * 1800.0 / std::numbers::pi);
}

} // namespace

std::optional<Pen> PenOf(const PenDeviceDescription& device)
{
    if (!device.enabled || !IsPointerSlave(device.use) || device.hasTouchClass)
    {
        return std::nullopt;
    }
    Pen pen;
    pen.id = device.id;
    pen.pressure = FindAxis(device, PenAxisLabel::Pressure);
    pen.tiltX = FindAxis(device, PenAxisLabel::TiltX);
    pen.tiltY = FindAxis(device, PenAxisLabel::TiltY);
    if (!pen.pressure && !pen.hasTilt())
    {
        return std::nullopt;
    }
    if (!pen.hasTilt())
    {
        // One tilt alone gives no orientation.
        pen.tiltX.reset();
        pen.tiltY.reset();
    }
    return pen;
}

std::vector<Pen> ChoosePens(std::span<const PenDeviceDescription> devices)
{
    std::vector<Pen> pens;
    for (const PenDeviceDescription& device : devices)
    {
        if (std::optional<Pen> pen = PenOf(device))
        {
            pens.push_back(*pen);
        }
    }
    return pens;
}

std::optional<PenAxis> OpenedPressureAxis(std::span<const Pen> pens)
{
    for (const Pen& pen : pens)
    {
        if (pen.pressure)
        {
            // The first pen with pressure sets the axis for all, moved to start at 0: a range of
            // -100 to 923 gives 0 to 1023. The cap also catches a difference that overflows to
            // infinity.
            const double span = std::min(pen.pressure->maximum - pen.pressure->minimum, double(INT32_MAX));
            return PenAxis{0, std::int32_t(std::lround(span))};
        }
    }
    return std::nullopt;
}

bool HasOrientation(std::span<const Pen> pens)
{
    return std::any_of(pens.begin(), pens.end(), [](const Pen& pen) { return pen.hasTilt(); });
}

// Overwrites just the readings present in this event; an axis that is absent or not finite keeps
// its earlier value.
void TakeValuators(const Pen& pen, std::span<const ValuatorValue> values, PenReadings& readings)
{
    for (const ValuatorValue& v : values)
    {
        if (!std::isfinite(v.value))
        {
            continue;
        }
        if (pen.pressure && v.number == pen.pressure->number)
        {
            readings.pressure = v.value;
        }
        else if (pen.tiltX && v.number == pen.tiltX->number)
        {
            readings.tiltX = v.value;
        }
        else if (pen.tiltY && v.number == pen.tiltY->number)
        {
            readings.tiltY = v.value;
        }
    }
}

PenPacket PacketOf(const Pen& pen, const PenReadings& readings, const std::optional<PenAxis>& pressureAxis)
{
    PenPacket packet;
    if (pen.pressure && readings.pressure && pressureAxis)
    {
        // Halves, so that a range wider than a double holds cannot overflow.
        const double low = pen.pressure->minimum / 2;
        const double high = pen.pressure->maximum / 2;
        // Halving can make two extremely small bounds equal, which would divide by zero below.
        if (high > low)
        {
            // With a pen range of 0 to 1024 and an axis maximum of 2048, a reading of 512 becomes
            // 256 / 512 = 0.5 and so 1024.
            const double fraction = (std::clamp(*readings.pressure / 2, low, high) - low) / (high - low);
            packet.pressure = std::uint32_t(std::round(fraction * pressureAxis->maximum));
        }
    }
    if (pen.hasTilt())
    {
        const PenOrientation orientation =
            OrientationOfTilt(readings.tiltX.value_or(0.0), readings.tiltY.value_or(0.0));
        packet.azimuth = orientation.azimuth;
        packet.altitude = orientation.altitude;
    }
    return packet;
}

PenOrientation OrientationOfTilt(double tiltXDegrees, double tiltYDegrees)
{
    const double toRadians = std::numbers::pi / 180.0;
    // The clamp keeps the tangent finite and of the right sign, as it diverges at 90 degrees.
    const double x = std::tan(std::clamp(tiltXDegrees, -MaximumTiltDegrees, MaximumTiltDegrees) * toRadians);
    const double y = std::tan(std::clamp(tiltYDegrees, -MaximumTiltDegrees, MaximumTiltDegrees) * toRadians);
    PenOrientation orientation;
    if (x != 0.0 || y != 0.0)
    {
        // A pen leaning toward the tablet's top (negative y) points at 0.
        const auto tenths = std::int32_t(TenthsOfDegree(std::atan2(x, -y)));
        // Wraps negative angles into 0 to 3599: tilts of -45 and 0 give -900, hence 2700.
        orientation.azimuth = ((tenths % 3600) + 3600) % 3600;
    }
    // An upright pen gives 900; a tilt of 45 on one axis alone gives 450.
    orientation.altitude = std::int32_t(TenthsOfDegree(std::atan2(1.0, std::hypot(x, y))));
    return orientation;
}

} // namespace sorv::platform::devices
