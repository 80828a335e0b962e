// Bytes of an unknown chart file through the chart reader and writer. The
// reader must take anything; what the writer makes of it must read back to
// a chart that writes the same lines again, none over the line limit.
#include "app/chart/ChartReader.hpp"
#include "app/chart/ChartWriter.hpp"
#include "fuzz/QuietLogger.hpp"

#include <cstdlib>

namespace {

sorv::String NoFile(const sorv::String&)
{
    return sorv::String();
}

template <class Lines> sorv::Score Read(const Lines& lines)
{
    sorv::Score score;
    sorv::ChartReader reader(score, NoFile);
    for (const auto& line : lines)
    {
        reader.readLine(line);
    }
    reader.finish();
    return score;
}

// Lines as the text reader gives them: split at LF, every CR dropped.
sorv::Array<sorv::String> Lines(const sorv::String& text)
{
    sorv::Array<sorv::String> lines(1);
    for (const char16_t unit : text)
    {
        if (unit == u'\n')
        {
            lines.emplace_back();
        }
        else if (unit != u'\r')
        {
            lines.back().push_back(unit);
        }
    }
    if (lines.back().isEmpty())
    {
        lines.pop_back();
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static sorv::fuzz::QuietLogger quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const sorv::Score score = Read(Lines(sorv::FromUTF8(bytes)));
    const sorv::Array<sorv::String> written = sorv::WriteChartLines(score);
    for (const sorv::String& line : written)
    {
        if (line.size() > 300)
        {
            std::abort();
        }
    }
    if (sorv::WriteChartLines(Read(written)) != written)
    {
        std::abort();
    }
    return 0;
}
