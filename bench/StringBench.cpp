// FormatWith and the UTF-8 <-> UTF-16 conversions, each beside the same
// work done with fmt on char and with a plain copy loop.
#include "engine/core/Format.hpp"

#include <benchmark/benchmark.h>

namespace {

// The counter changes the arguments on each pass, so no iteration can reuse the text of the one
// before.
void FormatWithLine(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(sorv::FormatWith(u"#{}{}:{}", i, i + 1, 0.25 * i));
        ++i;
    }
}
BENCHMARK(FormatWithLine);

void FmtCharLine(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state)
    {
        // With {:g} the number keeps six significant digits: i = 3 gives "#34:0.75", while i =
        // 400001 turns 100000.25 into "100000".
        benchmark::DoNotOptimize(fmt::format("#{}{}:{:g}", i, i + 1, 0.25 * i));
        ++i;
    }
}
BENCHMARK(FmtCharLine);

// Whole lines are appended until the size reaches 1,048,576, so no character is cut. In UTF-8 a
// line is 35 bytes, three kana taking 9 of them, so 29,960 lines give 1,048,600 bytes.
std::string MegabyteOfText()
{
    std::string text;
    const std::string line = "#00102:0000000020000000,ノーツ\r\n";
    while (text.size() < (1u << 20))
    {
        text += line;
    }
    return text;
}

void Utf8ToUtf16(benchmark::State& state)
{
    const std::string text = MegabyteOfText();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(sorv::FromUTF8(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(Utf8ToUtf16);

void Utf16ToUtf8(benchmark::State& state)
{
    const sorv::String text = sorv::FromUTF8(MegabyteOfText());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(sorv::ToUTF8(text));
    }
    // Counts the input at two bytes a code unit, whereas Utf8ToUtf16 counts UTF-8 bytes, so equal
    // rates do not mean equal text.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * 2));
}
BENCHMARK(Utf16ToUtf8);

void PlainWideningCopy(benchmark::State& state)
{
    const std::string text = MegabyteOfText();
    for (auto _ : state)
    {
        std::u16string out;
        out.reserve(text.size());
        for (const char c : text)
        {
            // The cast stops sign extension where char is signed: 0xE3 becomes 0x00E3, not 0xFFE3.
            // Nothing is decoded, so a kana yields three units.
            out.push_back(static_cast<unsigned char>(c));
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(PlainWideningCopy);

void PlainNarrowingCopy(benchmark::State& state)
{
    const sorv::String text = sorv::FromUTF8(MegabyteOfText());
    for (auto _ : state)
    {
        std::string out;
        out.reserve(text.size());
        for (const char16_t c : text)
        {
            // Keeps only the low byte, so U+30CE becomes 0xCE; the result measures copying and is
            // not valid text.
            out.push_back(static_cast<char>(c));
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * 2));
}
BENCHMARK(PlainNarrowingCopy);

} // namespace
