// Writes the seed files of the audio harnesses into fuzz/corpus (wav,
// vorbis, opus, mp3, audio); run by hand when the seeds need to change.
// Among them are files with forged sizes and granule positions, which must
// not decide an allocation.
#include "engine/audio/OggVorbisCodec.hpp"
#include "engine/audio/OpusCodec.hpp"
#include "engine/audio/WAVECodec.hpp"
#include "engine/core/MemoryWriter.hpp"
#include "tests/audio/support/EncodedFixtures.hpp"
#include "tests/audio/support/RiffBuilder.hpp"

#include <ogg/ogg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using sorv::test::Bytes;
using sorv::test::RiffBuilder;

// Makes the seeds in memory and writes each one under the folder given on the command line. main
// encodes a sine wave with the engine's codecs or lays out RIFF chunks by hand, and Save creates
// the parent folders, so the root need not exist beforehand. The encoded WAV, Vorbis, Opus and MP3
// bytes stay in variables because later seeds are derived from them: forged copies, a cut one and
// the mixed audio folder. A failed encode stops the run, but seeds saved before it stay on disk.
void Save(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A seed that cannot be encoded ends the program: an empty file would pass
// for one.
template <class Encode> Bytes Encoded(Encode encode)
{
    sorv::MemoryWriter writer;
    if (!encode(writer))
    {
        std::fprintf(stderr, "make_audio_corpus: a seed could not be encoded\n");
        std::exit(1);
    }
    sorv::ByteArray bytes = writer.takeBytes();
    return {bytes.data(), bytes.data() + bytes.size()};
}

// The last page's granule position set to a huge value, its checksum fixed.
Bytes ForgeLastGranule(Bytes file)
{
    // Works on its own copy, so the caller's bytes stay usable. The file must hold at least one
    // Ogg page, since last stays 0 when none is found.
    std::size_t last = 0;
    // 27 is the fixed part of an Ogg page header. Adding it to the index, not subtracting it from
    // the size, avoids unsigned wrap on short files and keeps header[26] readable.
    for (std::size_t at = 0; at + 27 <= file.size(); ++at)
    {
        if (std::memcmp(file.data() + at, "OggS", 4) == 0)
        {
            last = at;
        }
    }
    unsigned char* header = file.data() + last;
    // Byte 26 counts the segments, and one length byte for each follows the fixed part. Three
    // segments of 255, 255 and 10 give a 30-byte header and a 520-byte body.
    const std::size_t headerLength = 27 + header[26];
    std::size_t bodyLength = 0;
    for (int i = 0; i < header[26]; ++i)
    {
        bodyLength += header[27 + i];
    }
    // Little-endian, so this reads as 2^62 - 1; the 0x3F at the end keeps the signed 64-bit value
    // positive.
    const unsigned char huge[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F};
    std::memcpy(header + 6, huge, 8);
    // The page points into file, so the checksum is written in place. It must come after the
    // granule is changed, or libogg would reject the page before its position is looked at.
    ogg_page page{header, static_cast<long>(headerLength), header + headerLength, static_cast<long>(bodyLength)};
    ogg_page_checksum_set(&page);
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_audio_corpus <fuzz/corpus folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const sorv::Wave sine = sorv::test::SineWave(2400, 8000, 440);
    const std::vector<sorv::uint8> data{1, 0, 2, 0, 3, 0, 4, 0};

    const Bytes wav = Encoded([&](sorv::IWriter& w) { return sorv::EncodeWAVE(sine, w, sorv::WAVEFormat::Signed16); });
    Save(root / "wav/sixteen.wav", wav);
    Save(root / "wav/float.wav",
         Encoded([&](sorv::IWriter& w) { return sorv::EncodeWAVE(sine, w, sorv::WAVEFormat::Float32); }));
    // The data chunk claims 4294967295 bytes, but only 8 follow.
    Save(root / "wav/forged-data-size.wav",
         RiffBuilder().header().fmt(1, 2, 44100, 16).dataHeader(0xFFFFFFFF).raw(data.data(), data.size()).bytes());
    Save(root / "wav/odd-chunks.wav",
         RiffBuilder().header().chunk("LIST", {1, 2, 3}).fmt(1, 1, 22050, 24, {0}).chunk("data", data).bytes());
    // The real chunks follow the junk header directly. In 32 bits the claimed size wraps easily:
    // 0xFFFFFFF0 + 16 is 0.
    Save(root / "wav/forged-chunk-size.wav",
         RiffBuilder().header().text("junk").u32(0xFFFFFFF0).fmt(1, 2, 44100, 8).chunk("data", data).bytes());

    const Bytes vorbis = Encoded(
        [&](sorv::IWriter& w) {
            return sorv::EncodeOggVorbis(sine, w, 0, sorv::VorbisLoopTags{10, 100});
        });
    Save(root / "vorbis/stereo.ogg", vorbis);
    Save(root / "vorbis/mono.ogg", sorv::test::VorbisFile(1, 800, 8000));
    Save(root / "vorbis/forged-granule.ogg", ForgeLastGranule(vorbis));

    const Bytes opus =
        Encoded([&](sorv::IWriter& w) { return sorv::EncodeOpus(sorv::test::SineWave(2400, 8000, 440), w, 6); });
    Save(root / "opus/short.opus", opus);
    Save(root / "opus/forged-granule.opus", ForgeLastGranule(opus));

    const Bytes mp3 = sorv::test::MP3File(1, 2304, 22050, 440);
    Save(root / "mp3/mono.mp3", mp3);
    Bytes cut = mp3;
    cut.resize(cut.size() / 2);
    Save(root / "mp3/cut.mp3", cut);

    for (const auto& [name, bytes] :
         {std::pair{"audio/wav.wav", wav}, std::pair{"audio/vorbis.ogg", vorbis}, std::pair{"audio/opus.opus", opus},
          std::pair{"audio/mp3.mp3", mp3}, std::pair{"audio/forged-granule.ogg", ForgeLastGranule(vorbis)}})
    {
        Save(root / name, bytes);
    }
    return 0;
}
