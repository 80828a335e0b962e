// Reading a 20 MB UTF-8 text line by line through TextReader (encoding
// detection included), beside std::getline into std::string over the same
// file in the same run.
#include "engine/core/TextReader.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A chart-like text of about 20 MB: mostly ASCII with Japanese lines mixed in.
class TextFile
{
public:
    TextFile() : m_path(std::filesystem::temp_directory_path() / "sorv-bench-text.txt")
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        std::size_t written = 0;
        for (int i = 0; written < 20u * 1024 * 1024; ++i)
        {
            std::string line = (i % 8 == 0) ? std::string("#TITLE 譜面の名前 ") : std::string("#");
            line += std::to_string(i % 8 == 0 ? i : i % 999);
            if (i % 8 != 0)
            {
                line += "02:0011002200330044";
                line += std::to_string(i);
            }
            line += "\r\n";
            out << line;
            written += line.size();
        }
        m_size = written;
    }
    ~TextFile()
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }

    const std::filesystem::path& path() const { return m_path; }
    std::size_t size() const { return m_size; }

private:
    std::filesystem::path m_path;
    std::size_t m_size = 0;
};

const TextFile& File()
{
    static const TextFile file;
    return file;
}

void TextReaderReadLine(benchmark::State& state)
{
    const sorv::FilePath path = sorv::FromUTF8(File().path().string());
    for (auto _ : state)
    {
        sorv::TextReader reader(path);
        sorv::String line;
        std::size_t lines = 0;
        while (reader.readLine(line))
        {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().size()));
}
BENCHMARK(TextReaderReadLine)->Unit(benchmark::kMillisecond);

void StdGetline(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::ifstream in(File().path(), std::ios::binary);
        std::string line;
        std::size_t lines = 0;
        while (std::getline(in, line))
        {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().size()));
}
BENCHMARK(StdGetline)->Unit(benchmark::kMillisecond);

} // namespace
