#pragma once
// The first-generation sensor on libfreenect 0.5, opened by its soname and
// never linked. load() opens the library, checks its entry points and
// closes it again, so a start that never uses the sensor keeps neither
// libfreenect nor libusb mapped; the first sensor count or creation opens
// it for good and makes its context.
//
// What libfreenect serves: colour 640 x 480 (its RGB, widened to B G R A)
// and depth 640 x 480 (its millimetres); the 320 x 240 and 80 x 60 streams
// are taken from those frames by the pump (FreenectFrames.hpp). It has no
// player index and no skeleton tracking, so a sensor asked to deliver
// either does not initialise. Its 1280 x 1024 colour mode matches none of
// the interface's sizes. Near mode is its flag of the depth camera, which
// only the sensors for Windows take and its recording player lacks. A
// thread
// pumps libfreenect's events while a stream is open; its callbacks leave
// the newest frame of each stream for nextFrame.

#include "platform/devices/KinectV1Runtime.hpp"

#include <functional>
#include <memory>
#include <string>

namespace sorv::platform::devices {

// Receives libfreenect's own log lines (UTF-8, without the line end), from
// any thread.
using FreenectLog = std::function<void(const std::string& line)>;

// The library's entry points by name, null for one it lacks; the library
// stays open while the lookup lives.
using FreenectSymbols = std::function<void*(const char* name)>;
// Opens the library: its lookup, or an empty one when it cannot be opened.
using FreenectOpener = std::function<FreenectSymbols()>;

inline constexpr const char* FreenectSoname = "libfreenect.so.0.5";

[[nodiscard]] std::unique_ptr<KinectV1Runtime> CreateFreenectKinectV1Runtime(FreenectLog log,
                                                                             std::string soname = FreenectSoname);
// On entry points the caller hands over, such as a test's stand-in for the
// library.
[[nodiscard]] std::unique_ptr<KinectV1Runtime> CreateFreenectKinectV1RuntimeOn(FreenectLog log, FreenectOpener open);

} // namespace sorv::platform::devices
