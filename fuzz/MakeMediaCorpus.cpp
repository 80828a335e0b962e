// Writes the seed files of the media harness into fuzz/corpus/media, made by
// the media layer's own encoders: short tones as M4A, ADTS, WMA and MP3, a
// tagged MP3, a six-channel M4A and a cut one. Run by hand when the seeds
// need to change.
#include "engine/audio/MediaByteStreams.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "platform/media/AudioEncoder.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<sorv::uint8>;

Bytes Encode(const char* encoder, const char* muxer, int channels, int rate, std::int64_t bitRate,
             sorv::platform::media::EncodeSettings settings = {})
{
    const int frames = rate / 10;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            samples[static_cast<std::size_t>(i * channels + c)] =
                static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * (440 + 110 * c) * i / rate));
        }
    }
    settings.encoder = encoder;
    settings.muxer = muxer;
    settings.bitRate = bitRate;
    sorv::MemoryWriter writer;
    sorv::WriterOutput output(writer);
    const sorv::platform::media::PcmInput input{samples.data(), static_cast<std::size_t>(frames), channels, rate};
    if (sorv::platform::media::EncodeAudio(input, settings, output) != sorv::platform::media::EncodeStatus::Encoded)
    {
        std::fprintf(stderr, "%s in %s did not encode\n", encoder, muxer);
        std::exit(1);
    }
    const sorv::ByteArray bytes = writer.takeBytes();
    return Bytes(bytes.data(), bytes.data() + bytes.size());
}

void Save(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_media_corpus <fuzz/corpus folder>\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "media";
    Save(root / "mono.m4a", Encode("aac", "ipod", 1, 22050, 48000));
    Save(root / "stereo.aac", Encode("aac", "adts", 2, 44100, 96000));
    Save(root / "stereo.wma", Encode("wmav2", "asf", 2, 22050, 64000));
    Save(root / "stereo.mp3", Encode("libmp3lame", "mp3", 2, 44100, 64000));
    sorv::platform::media::EncodeSettings tagged;
    tagged.tags = {{"title", "t"}, {"artist", "a"}, {"date", "2016"}, {"track", "1/2"}};
    Save(root / "tagged.mp3", Encode("libmp3lame", "mp3", 1, 8000, 32000, tagged));
    Save(root / "surround.m4a", Encode("aac", "ipod", 6, 8000, 96000));
    Bytes cut = Encode("aac", "ipod", 2, 8000, 32000);
    cut.resize(cut.size() * 2 / 3);
    Save(root / "cut.m4a", cut);
    return 0;
}
