// Reading a 20 MB text line by line through TextReader (encoding detection
// included), beside std::getline into std::string over the raw bytes of the
// same file, by turns within each iteration: UTF-8 without a byte-order
// mark, and UTF-16LE with one. The counter rate_ratio is TextReader's rate
// over getline's (time of getline / time of TextReader).
#include "bench/ByTurnsTally.hpp"
#include "engine/core/TextReader.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A chart-like text of about 20 MB: mostly ASCII with Japanese lines mixed in.
std::u16string ChartLikeText()
{
    // The size is counted in UTF-8 bytes before the conversion, so the UTF-16 file, with two bytes
    // for each ASCII character, comes out well above 20 MB.
    std::string text;
    for (int i = 0; text.size() < 20u * 1024 * 1024; ++i)
    {
        // Every eighth line is a title: i = 8 ends in " 8", while i = 9 gives
        // "#902:00110022003300449".
        std::string line = (i % 8 == 0) ? std::string("#TITLE 譜面の名前 ") : std::string("#");
        line += std::to_string(i % 8 == 0 ? i : i % 999);
        if (i % 8 != 0)
        {
            line += "02:0011002200330044";
            line += std::to_string(i);
        }
        line += "\r\n";
        text += line;
    }
    return sorv::FromUTF8(text).str();
}

// Owns a file in the temporary folder from construction to destruction. The instances here are
// function statics, so their files last until the program exits.
class TextFile
{
public:
    TextFile(const char* name, const std::string& bytes)
        : m_path(std::filesystem::temp_directory_path() / name), m_size(bytes.size())
    {
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // anyone reads its path.
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << bytes;
    }
    ~TextFile()
    {
        // With an error code remove() reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }

    const std::filesystem::path& path() const { return m_path; }
    std::size_t size() const { return m_size; }

private:
    std::filesystem::path m_path;
    std::size_t m_size = 0;
};

const TextFile& UTF8File()
{
    static const TextFile file("sorv-bench-text-utf8.txt", sorv::ToUTF8(ChartLikeText()));
    return file;
}

const TextFile& UTF16File()
{
    static const TextFile file = []
    {
        std::string bytes = "\xFF\xFE";
        for (const char16_t unit : ChartLikeText())
        {
            // Low byte first, as the mark FF FE announces: '#' (U+0023) becomes 23 00.
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        // Returned as a temporary, the object is built directly in the static. A named local could
        // be copied, and its destructor would then delete the file.
        return TextFile("sorv-bench-text-utf16le.txt", bytes);
    }();
    return file;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::size_t ReadWithTextReader(const std::filesystem::path& path)
{
    // A new reader for each pass, so opening and encoding detection are timed every time.
    sorv::TextReader reader(sorv::FromUTF8(path.string()));
    sorv::String line;
    std::size_t lines = 0;
    while (reader.readLine(line))
    {
        ++lines;
    }
    return lines;
}

std::size_t ReadWithGetline(const std::filesystem::path& path)
{
    // Binary mode leaves the bytes as they are: lines keep their '\r', and UTF-16 is merely cut at
    // each 0x0A byte.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line))
    {
        ++lines;
    }
    return lines;
}

void ByTurns(benchmark::State& state, const TextFile& file)
{
    sorv::bench::ByTurnsTally tally;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(ReadWithTextReader(file.path()));
        const double oursNow = Seconds(start);
        start = Clock::now();
        benchmark::DoNotOptimize(ReadWithGetline(file.path()));
        tally.add(state, oursNow, Seconds(start));
    }
    tally.report(state, "textreader_ms", "getline_ms");
    // Above 1 means TextReader is faster: 40 ms against getline's 60 ms gives 1.5.
    state.counters["rate_ratio"] = tally.referenceOverOurs();
}

void TextReaderUTF8BesideGetline(benchmark::State& state)
{
    ByTurns(state, UTF8File());
}
BENCHMARK(TextReaderUTF8BesideGetline)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void TextReaderUTF16LEBesideGetline(benchmark::State& state)
{
    ByTurns(state, UTF16File());
}
BENCHMARK(TextReaderUTF16LEBesideGetline)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace
