// Writes the editor's built-in sounds as Ogg Vorbis files into the folder
// given: tap.ogg, flick.ogg, slide.ogg (hits, 44100 Hz stereo) and none.ogg
// (the fallback song: 35 minutes of silence, mono at 4000 Hz). Serial
// numbers and the noise seed are fixed, so the files are the same on every
// build.
#include "tools/builtin_sounds/Synthesis.hpp"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Calls fill (channel buffers, offset, count) for blocks of frames.
template <class Fill>
bool WriteVorbis(const std::string& path, int channels, int rate, float quality, std::size_t frames, int serial,
                 Fill fill)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
    {
        std::fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "Sorvant");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_packet headers[3];
    vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
    bool ok = true;
    const auto writePage = [&](const ogg_page& page)
    {
        // Once a write has failed, the && skips all later ones, while the encoding loop still runs
        // to its end and reaches the clean-up.
        ok = ok && std::fwrite(page.header, 1, page.header_len, file) == static_cast<std::size_t>(page.header_len) &&
             std::fwrite(page.body, 1, page.body_len, file) == static_cast<std::size_t>(page.body_len);
    };
    ogg_page page;
    for (ogg_packet& packet : headers)
    {
        ogg_stream_packetin(&stream, &packet);
    }
    // Flushing forces the header pages out even when they are not full, because Vorbis in Ogg
    // needs the audio to begin on a fresh page.
    while (ogg_stream_flush(&stream, &page))
    {
        writePage(page);
    }
    constexpr std::size_t Block = 4096;
    bool eos = false;
    // Ends on the end-of-stream page, not when the frames run out, since the encoder still holds
    // audio at that point. 11025 frames go in as 4096, 4096, 2833 and then a pass with 0.
    for (std::size_t done = 0; !eos;)
    {
        const std::size_t count = std::min(Block, frames - done);
        if (count > 0)
        {
            fill(vorbis_analysis_buffer(&dsp, static_cast<int>(count)), done, count);
            done += count;
        }
        // A count of 0 tells the encoder that the input is over. It then marks its last packet as
        // the end of the stream, and without that mark the loop would not finish.
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        // One write can yield no block or several, so the encoder is drained before it gets more
        // input.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            // No packet is taken here, because the block goes through the bitrate manager, which
            // hands the packets out in the loop below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                // Gives a page only once enough data has gathered or the stream has ended, so a
                // packet may stay in the stream until later ones fill its page.
                while (ogg_stream_pageout(&stream, &page))
                {
                    writePage(page);
                    eos = eos || ogg_page_eos(&page);
                }
            }
        }
    }
    // Cleared in the reverse order of setup. The info goes last because the encoder state refers
    // to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // fclose comes first in the condition, so the file is closed even after a failed write. Its
    // own result counts too, as buffered bytes may reach the disk only now.
    return std::fclose(file) == 0 && ok;
}

bool WriteHit(const std::string& path, const builtin_sounds::HitRecipe& recipe, int serial)
{
    constexpr int Rate = 44100;
    // The serial number also shifts the seed, so each hit gets its own noise and still the same
    // one on every run.
    const std::vector<float> mono = builtin_sounds::SynthesiseHit(recipe, Rate, 0x5EEDu + serial);
    return WriteVorbis(path, 2, Rate, 0.6f, mono.size(), serial,
                       [&](float** out, std::size_t at, std::size_t n)
                       {
                           // Both channels get the same samples, so the hit sounds from the
                           // centre.
                           std::copy_n(mono.begin() + static_cast<std::ptrdiff_t>(at), n, out[0]);
                           std::copy_n(mono.begin() + static_cast<std::ptrdiff_t>(at), n, out[1]);
                       });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: builtin_sounds <output folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    // 35 minutes at 4000 Hz covers 999 measures at 120 BPM and more.
    constexpr std::size_t SilenceFrames = 35 * 60 * 4000;
    // The && chain stops at the first file that fails: later ones are not attempted, and those
    // already written stay in the folder.
    const bool ok = WriteHit(folder + "tap.ogg", {0.12, 1760.0, 30.0, 0.3}, 3000) &&
                    WriteHit(folder + "flick.ogg", {0.2, 2637.0, 18.0, 0.4}, 3001) &&
                    WriteHit(folder + "slide.ogg", {0.25, 1047.0, 12.0, 0.15}, 3002) &&
                    WriteVorbis(folder + "none.ogg", 1, 4000, 0.0f, SilenceFrames, 3003,
                                [](float** out, std::size_t, std::size_t n) { std::fill_n(out[0], n, 0.0f); });
    if (!ok)
    {
        std::fprintf(stderr, "builtin_sounds: cannot write into %s\n", folder.c_str());
    }
    return ok ? 0 : 1;
}
