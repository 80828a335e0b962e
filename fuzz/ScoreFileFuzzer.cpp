// Bytes of an unknown chart file read as Score(path) reads one: encoding
// detection (UTF-16, CP932, UTF-8), the line ends of each, and the lookup
// of the song beside the chart. What the writer makes of it keeps to the
// line limit.
#include "app/chart/ChartWriter.hpp"
#include "app/chart/Score.hpp"
#include "fuzz/QuietLogger.hpp"
#include "fuzz/ScratchFile.hpp"

#include <cstdlib>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static sorv::fuzz::QuietLogger quiet;
    // A song and a picture the chart may name, so that lookups can succeed.
    static const bool placed = []
    {
        std::ofstream(sorv::fuzz::ScratchFolder() / "song.ogg") << "x";
        std::ofstream(sorv::fuzz::ScratchFolder() / "back.png") << "x";
        return true;
    }();
    (void)placed;
    const sorv::Score score(sorv::fuzz::WriteInput("chart.txt", data, size));
    if (score.openFailed)
    {
        std::abort();
    }
    for (const sorv::String& line : sorv::WriteChartLines(score))
    {
        if (line.size() > 300)
        {
            std::abort();
        }
    }
    return 0;
}
