#pragma once
// What the chart and editor benchmarks share: a busy chart as the editor
// makes it, and a logger that drops every line.

#include "app/chart/Score.hpp"
#include "engine/core/ISorvantLogger.hpp"

namespace bench {

class DiscardingLogger final : public sorv::ISorvantLogger
{
public:
    bool init() override { return true; }
    void write(sorv::LogLevel, const sorv::String&) override {}
    void writeRaw(const sorv::String&) override {}
    void writeOnce(sorv::LogLevel, const sorv::String&, sorv::uint32) override {}
    const char16_t* getMessage(sorv::uint32) override { return u""; }
};

// 999 measures, 4/4 with some 3/4 and 7/8 measures, notes on 16th and
// triplet grids on two channels (about 30,000), a tempo change every
// eight measures; the header names the song "song.ogg".
sorv::Score BusyChart();

} // namespace bench
