#pragma once
// Which output and which of its own modes a display-mode switch takes, and
// the screen sizes on the way: pure logic on what RandR reports.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sorv::platform::window {

struct DisplayOutput
{
    bool connected = false;
    bool hasCrtc = false;
    bool primary = false;
};

struct DisplayMode
{
    std::uint64_t id = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    double refreshHz = 0.0;
};

// The primary output when it is connected and shows something, else the
// first connected output with a CRTC.
std::optional<std::size_t> ChooseDisplayOutput(std::span<const DisplayOutput> outputs);

// Of the output's modes of exactly this size, the one whose refresh is
// nearest the current refresh (the first of equals); none when there is
// no such mode.
std::optional<std::uint64_t> ChooseDisplayMode(std::span<const DisplayMode> outputModes, std::int32_t width,
                                               std::int32_t height, double currentRefreshHz);

struct ScreenSize
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// The screen must hold every CRTC at every moment: it grows to cover both
// sizes before the CRTC changes and shrinks to the final size after.
ScreenSize ScreenBeforeCrtcChange(ScreenSize current, ScreenSize final);

} // namespace sorv::platform::window
