#pragma once
// The pen tablet's pure logic on the input extension's device descriptions:
// which devices are pens, the ranges the context opens with, and a pen's
// valuator readings turned into the tablet's packet (pressure rescaled to
// the opened range, tilt turned into azimuth and altitude).

#include "platform/devices/PenTabletRuntime.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sorv::platform::devices {

// The valuator labels a pen is known by; every other label is Other.
enum class PenAxisLabel
{
    Other,
    Pressure,
    TiltX,
    TiltY,
};

struct PenValuator
{
    PenAxisLabel label = PenAxisLabel::Other;
    // The valuator's number in the device's events.
    std::int32_t number = 0;
    double minimum = 0.0;
    double maximum = 0.0;
};

// A device's place in the hierarchy, as the input extension names it.
enum class PenDeviceUse
{
    MasterPointer,
    MasterKeyboard,
    SlavePointer,
    SlaveKeyboard,
    FloatingSlave,
};

struct PenDeviceDescription
{
    std::int32_t id = 0;
    std::string name;
    PenDeviceUse use = PenDeviceUse::SlavePointer;
    bool enabled = true;
    bool hasTouchClass = false;
    std::vector<PenValuator> valuators;
};

// A chosen pen: its id and where its axes are among its valuators.
struct Pen
{
    std::int32_t id = 0;
    std::optional<PenValuator> pressure;
    std::optional<PenValuator> tiltX;
    std::optional<PenValuator> tiltY;

    bool hasTilt() const { return tiltX.has_value() && tiltY.has_value(); }
};

// An enabled slave or floating pointer without a touch class, with a
// valuator "Abs Pressure" or both "Abs Tilt X" and "Abs Tilt Y", each of a
// range that is finite and not empty (maximum above minimum); nothing
// otherwise.
std::optional<Pen> PenOf(const PenDeviceDescription& device);

// The pens among the devices, in their order.
std::vector<Pen> ChoosePens(std::span<const PenDeviceDescription> devices);

// The context's axes: pressure {0, maximum - minimum} of the first pen
// with pressure; with a pen that has both tilts, azimuth {0, 3599} and
// altitude {0, 900}, tenths of a degree (twist stays {0, 0}).
std::optional<PenAxis> OpenedPressureAxis(std::span<const Pen> pens);
inline constexpr PenAxis AzimuthAxis{0, 3599};
inline constexpr PenAxis AltitudeAxis{0, 900};
bool HasOrientation(std::span<const Pen> pens);

// A pen's last readings, by axis; an axis no event named yet is absent.
struct PenReadings
{
    std::optional<double> pressure;
    std::optional<double> tiltX;
    std::optional<double> tiltY;
};

// One valuator of an event: its number and value.
struct ValuatorValue
{
    std::int32_t number = 0;
    double value = 0.0;
};

// The event's values of the pen's axes replace the readings; an axis the
// event leaves out keeps its reading, and a value that is not finite or a
// valuator that is none of the pen's is ignored.
void TakeValuators(const Pen& pen, std::span<const ValuatorValue> values, PenReadings& readings);

// The packet of a pen's readings: pressure rescaled from the pen's range to
// the opened one, rounded and clamped; azimuth and altitude from the tilts.
PenPacket PacketOf(const Pen& pen, const PenReadings& readings, const std::optional<PenAxis>& pressureAxis);

struct PenOrientation
{
    std::int32_t azimuth = 0;
    std::int32_t altitude = 0;
};

// Tilts in degrees from upright toward the tablet's right (x) and its
// bottom (y), each clamped to +-89: azimuth clockwise from the tablet's
// top, 0 to 3599 (0 when upright), and altitude above the tablet, 0 to
// 900, both in tenths of a degree.
PenOrientation OrientationOfTilt(double tiltXDegrees, double tiltYDegrees);

} // namespace sorv::platform::devices
