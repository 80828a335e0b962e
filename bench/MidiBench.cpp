// Reading a 1 MB Standard MIDI File of 16 tracks (notes with running
// status, controllers, pitch bends, tempo changes) from memory: the MIDI
// component's reader (header, tracks, merge and the note lists) beside
// libsmf's smf_load_from_memory with every event's time_seconds read, both
// from the same bytes. Run with --benchmark_enable_random_interleaving=true
// and repetitions so the two are measured by turns.
#include "engine/midi/MidiFileReader.hpp"

#include <benchmark/benchmark.h>
#include <smf.h>

#include <cstdint>
#include <memory_resource>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Splits off seven bits at a time, lowest first, then emits them in reverse with the top bit set
// on all but the last byte: 200 becomes 0x81 0x48. The do-while makes 0 give one zero byte. The
// buffer holds four bytes, so value must stay below 2^28; the largest passed here is 229.
void VarLen(Bytes& out, std::uint32_t value)
{
    std::uint8_t bytes[4];
    int n = 0;
    do
    {
        bytes[n++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (n-- > 0)
    {
        out.push_back(static_cast<std::uint8_t>(bytes[n] | (n > 0 ? 0x80 : 0)));
    }
}

// Writes the low bytes of value, highest first: 480 in two bytes is 0x01 0xE0.
void BigEndian(Bytes& out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
    {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

Bytes TrackBody(int channel, std::size_t bytes)
{
    Bytes body;
    // Each channel has its own fixed seed, so tracks differ from one another but the file is the
    // same in every run.
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(channel);
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    const auto ch = static_cast<std::uint8_t>(channel & 0x0F);
    // The size is tested between rounds, so the body ends slightly above the target and no event
    // is cut.
    while (body.size() < bytes)
    {
        const std::uint32_t r = next();
        const auto note = static_cast<std::uint8_t>(36 + (r >> 8) % 48);
        VarLen(body, (r >> 16) % 60);
        // The status byte is written anew each round, because a controller, bend or tempo event
        // may have come after the last note and ended its running status.
        body.insert(body.end(), {static_cast<std::uint8_t>(0x90 | ch), note, 100});
        // Running status: the Note On of velocity 0 that ends it.
        VarLen(body, 30 + (r >> 20) % 200);
        body.insert(body.end(), {note, 0});
        if (r % 7 == 0)
        {
            VarLen(body, 0);
            body.insert(body.end(), {static_cast<std::uint8_t>(0xB0 | ch), 7, static_cast<std::uint8_t>(r % 128)});
        }
        if (r % 11 == 0)
        {
            VarLen(body, 5);
            body.insert(body.end(), {static_cast<std::uint8_t>(0xE0 | ch), 0, static_cast<std::uint8_t>(r % 128)});
        }
        // Tempo changes go to the first track alone. The three bytes hold 400000 to 599999
        // microseconds per quarter note, about 150 down to 100 beats per minute.
        if (channel == 0 && r % 97 == 0)
        {
            VarLen(body, 0);
            body.insert(body.end(), {0xFF, 0x51, 0x03});
            BigEndian(body, 400000 + r % 200000, 3);
        }
    }
    // End of Track at delta 0, which closes every track chunk.
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    return body;
}

const Bytes& SixteenTrackFile()
{
    static const Bytes file = []
    {
        constexpr int Tracks = 16;
        // Header of length 6, format 1 and 16 tracks; the division of 480 ticks per quarter note
        // follows.
        Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, Tracks};
        BigEndian(out, 480, 2);
        for (int t = 0; t < Tracks; ++t)
        {
            // The 8 taken off is the chunk's tag and length field: 65536 - 8 = 65528 bytes of
            // events at least.
            const Bytes body = TrackBody(t, (1 << 20) / Tracks - 8);
            out.insert(out.end(), {'M', 'T', 'r', 'k'});
            BigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
            out.insert(out.end(), body.begin(), body.end());
        }
        return out;
    }();
    return file;
}

void ReadThroughComponent(benchmark::State& state)
{
    const Bytes& file = SixteenTrackFile();
    for (auto _ : state)
    {
        // A new arena each iteration, so its allocation and release are timed, as smf_delete is on
        // the other side.
        std::pmr::monotonic_buffer_resource heap(4096);
        sorv::MidiFileContents contents;
        if (!sorv::MidiFileReader(file, heap).parseFile(contents))
        {
            state.SkipWithError("the file did not read");
            return;
        }
        benchmark::DoNotOptimize(contents.length);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void ReadThroughLibsmf(benchmark::State& state)
{
    const Bytes& file = SixteenTrackFile();
    for (auto _ : state)
    {
        smf_t* smf = smf_load_from_memory(file.data(), file.size());
        if (!smf)
        {
            state.SkipWithError("libsmf did not read the file");
            return;
        }
        double last = 0.0;
        // Walks the events of all tracks in time order until null.
        for (smf_event_t* event = smf_get_next_event(smf); event; event = smf_get_next_event(smf))
        {
            last = event->time_seconds;
        }
        benchmark::DoNotOptimize(last);
        smf_delete(smf);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

} // namespace

BENCHMARK(ReadThroughComponent)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadThroughLibsmf)->Unit(benchmark::kMillisecond);
