// Writes the seed files of the media harness into fuzz/corpus/media, made by
// the media layer's own encoders: short tones as M4A, ADTS, WMA and MP3, a
// tagged MP3, a six-channel M4A and a cut one, PCM and ADPCM WAV, FLAC,
// ALAC, Vorbis and Opus, and cut Vorbis, FLAC and WAV; and those of the playback harness into
// fuzz/corpus/playback, made by the video writer: AVI of each of our codecs,
// MP4, MOV, WMV and a cut MP4, PCM and ADPCM sound in AVI and MOV, and a
// camera's AVI of JPEG frames and 8-bit sound (made by the tests' own AVI
// builder). Run by hand when the seeds need to change.
#include "engine/core/MemoryWriter.hpp"
#include "engine/media/MediaByteStreams.hpp"
#include "engine/media/VideoWriterAVI.hpp"
#include "engine/media/VideoWriterMF.hpp"
#include "platform/media/AudioEncoder.hpp"
#include "platform/media/LinkedMediaService.hpp"
#include "tests/media/support/TwoStreamAVI.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <tuple>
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

// A few frames of a moving picture through one of the video writer's back
// ends.
template <class BackEnd> void SaveVideo(const std::filesystem::path& path, int codec, int width, int height, int frames)
{
    std::filesystem::create_directories(path.parent_path());
    BackEnd writer(&sorv::platform::media::LinkedMediaService());
    if (!writer.open(sorv::FromUTF8(path.string()), {width, height}, codec, 1, 10))
    {
        std::fprintf(stderr, "%s did not open\n", path.c_str());
        std::exit(1);
    }
    for (int k = 0; k < frames; ++k)
    {
        sorv::Image image(static_cast<sorv::uint32>(width), static_cast<sorv::uint32>(height));
        for (int i = 0; i < width * height; ++i)
        {
            image.data()[i] = sorv::Color(static_cast<sorv::uint8>(i * 7 + k * 40), static_cast<sorv::uint8>(i * 3),
                                          static_cast<sorv::uint8>(255 - k * 60));
        }
        if (!writer.writeFrame(image, k))
        {
            std::exit(1);
        }
    }
    if (!writer.close())
    {
        std::exit(1);
    }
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
    // The common formats: PCM and ADPCM in WAV, FLAC, ALAC, Vorbis and Opus.
    for (const char* pcm : {"pcm_u8", "pcm_s16le", "pcm_s24le", "pcm_s32le", "pcm_f32le", "pcm_alaw", "pcm_mulaw",
                            "adpcm_ms", "adpcm_ima_wav"})
    {
        Save(root / (std::string(pcm) + ".wav"), Encode(pcm, "wav", 2, 8000, 0));
    }
    Save(root / "tone.flac", Encode("flac", "flac", 2, 8000, 0, tagged));
    Save(root / "alac.m4a", Encode("alac", "ipod", 2, 8000, 0));
    Save(root / "vorbis.ogg", Encode("libvorbis", "ogg", 2, 8000, 32000, tagged));
    Save(root / "opus.ogg", Encode("libopus", "ogg", 2, 48000, 32000));
    Bytes cut = Encode("aac", "ipod", 2, 8000, 32000);
    cut.resize(cut.size() * 2 / 3);
    Save(root / "cut.m4a", cut);
    // Cut files, whose decode breaks off: mid-page, mid-frame, mid-packet.
    for (const auto& [name, encoder, muxer] :
         {std::tuple{"cut.ogg", "libvorbis", "ogg"}, std::tuple{"cut.flac", "flac", "flac"},
          std::tuple{"cut.wav", "pcm_s16le", "wav"}})
    {
        Bytes whole = Encode(encoder, muxer, 2, 8000, 32000);
        whole.resize(whole.size() * 3 / 4);
        Save(root / name, whole);
    }

    const std::filesystem::path videos = std::filesystem::path(argv[1]) / "playback";
    SaveVideo<sorv::VideoWriterAVI>(videos / "dib.avi", 6, 8, 6, 3);
    SaveVideo<sorv::VideoWriterAVI>(videos / "msvc.avi", 0, 8, 8, 3);
    SaveVideo<sorv::VideoWriterAVI>(videos / "iyuv.avi", 4, 8, 8, 2);
    SaveVideo<sorv::VideoWriterAVI>(videos / "cvid.avi", 5, 8, 8, 2);
    SaveVideo<sorv::VideoWriterMF>(videos / "h264.mp4", 7, 16, 16, 3);
    SaveVideo<sorv::VideoWriterMF>(videos / "h264.mov", 7, 16, 16, 2);
    SaveVideo<sorv::VideoWriterMF>(videos / "wmv2.wmv", 9, 16, 16, 3);
    // The sounds of cameras and capture programs, in AVI.
    for (const char* pcm : {"pcm_u8", "pcm_s24le", "adpcm_ms", "adpcm_ima_wav"})
    {
        Save(videos / (std::string(pcm) + ".avi"), Encode(pcm, "avi", 2, 8000, 0));
    }
    // Big-endian PCM, as QuickTime files hold it.
    Save(videos / "pcm_s16be.mov", Encode("pcm_s16be", "mov", 2, 8000, 0));
    sorv::test::TwoStreamClip camera;
    camera.width = 16;
    camera.height = 8;
    camera.frameColours = {sorv::Color(250, 0, 0), sorv::Color(0, 250, 0), sorv::Color(0, 0, 250)};
    camera.picture = sorv::test::ClipPicture::MotionJPEG;
    camera.soundRate = 8000;
    camera.soundBits = 8;
    camera.sample = [](std::size_t i)
    {
        const auto level = static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * 440 * i / 8000.0));
        return std::pair<std::int16_t, std::int16_t>{level, static_cast<std::int16_t>(-level)};
    };
    Save(videos / "mjpeg_pcm_u8.avi", sorv::test::MakeTwoStreamAVI(camera));
    std::ifstream whole(videos / "h264.mp4", std::ios::binary);
    Bytes mp4((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    mp4.resize(mp4.size() / 2);
    Save(videos / "cut.mp4", mp4);
    return 0;
}
