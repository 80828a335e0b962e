/*
 * Makes audio test data and takes encoded files apart again. SineWave and DominantFrequency work
 * on Wave objects, one producing a tone and the other measuring it through CFFT. VorbisFile and
 * MP3File drive the encoder libraries directly and return a whole file in memory. OggPages and
 * OggPackets share WalkPages, which feeds the file to libogg and calls a visitor after each page
 * has entered the stream state.
 */
#include "tests/audio/support/EncodedFixtures.hpp"

#include "engine/audio/CFFT.hpp"

#include <lame/lame.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace sorv::test {

Wave SineWave(uint32 frames, uint32 rate, double frequency)
{
    return Wave(
        frames, [frequency](double t) { return 0.5 * std::sin(2 * std::numbers::pi * frequency * t); }, rate);
}

double DominantFrequency(const Wave& wave)
{
    CFFT fft;
    if (!fft.init())
    {
        return 0.0;
    }
    // The position lies 4096 frames past the centre, which is where the middle 8192 frames end.
    const int32 middle = static_cast<int32>(wave.samples.size() / 2) + 4096;
    const FFTSpectrum spectrum = fft.analyze(wave, middle, 5);
    // Bin 0 is left out, so a constant offset cannot win. On a tie the lower bin stays, and a
    // silent wave therefore gives the frequency of bin 1, not 0.
    uint32 best = 1;
    for (uint32 k = 1; k < spectrum.binCount; ++k)
    {
        if (spectrum.magnitudes[k] > spectrum.magnitudes[best])
        {
            best = k;
        }
    }
    return best * spectrum.binWidth;
}

namespace {

void AppendPage(Bytes& out, const ogg_page& page)
{
    // The page points into memory owned by the stream, which the next call on it may reuse, so the
    // bytes are copied at once.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

Bytes VorbisFile(int channels, uint32 frames, uint32 rate)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&dsp, &comment, &h0, &h1, &h2);
    ogg_stream_packetin(&stream, &h0);
    ogg_stream_packetin(&stream, &h1);
    ogg_stream_packetin(&stream, &h2);
    Bytes out;
    ogg_page page;
    // Flushing forces the three header packets out before any sound is added, because Vorbis audio
    // has to begin on a fresh page.
    while (ogg_stream_flush(&stream, &page))
    {
        AppendPage(out, page);
    }
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
    for (uint32 i = 0; i < frames; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            // Channel c turns at 0.05 * (c + 1) radians a frame, 0.05 for the first and 0.10 for
            // the second, so swapped channels can be told apart.
            buffer[c][i] = 0.4f * std::sin(0.05f * i * (c + 1));
        }
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
    // A count of 0 marks the end of the input. Without it the last blocks would stay in the
    // encoder and no packet would carry the end-of-stream flag that ends the loop below.
    vorbis_analysis_wrote(&dsp, 0);
    bool eos = false;
    while (!eos && vorbis_analysis_blockout(&dsp, &block) == 1)
    {
        // With no packet passed, the result goes through the bitrate manager: the block is added
        // and finished packets are then flushed from it.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet))
        {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
            {
                AppendPage(out, page);
                eos = ogg_page_eos(&page) != 0;
            }
        }
    }
    // The info is cleared last, since the encoder state set up from it refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

Bytes MP3File(int channels, uint32 frames, uint32 rate, double frequency)
{
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, static_cast<int>(rate));
    lame_set_out_samplerate(lame, static_cast<int>(rate));
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_bWriteVbrTag(lame, 1);
    lame_set_quality(lame, 5);
    // At the default rate a mono MPEG-2 frame is too small for the tag.
    lame_set_brate(lame, channels == 1 ? 64 : 128);
    lame_init_params(lame);
    std::vector<short> left(frames), right(frames);
    for (uint32 i = 0; i < frames; ++i)
    {
        left[i] = right[i] = static_cast<short>(16000 * std::sin(2 * std::numbers::pi * frequency * i / rate));
    }
    // LAME's worst case is 1.25 bytes per frame plus 7200; the other 16384 leave room for the
    // flush. 1000 frames give 24834 bytes.
    Bytes out(frames + frames / 4 + 7200 + 16384);
    int size = lame_encode_buffer(lame, left.data(), channels == 1 ? nullptr : right.data(), static_cast<int>(frames),
                                  out.data(), static_cast<int>(out.size()));
    // The flush writes behind the bytes already encoded, so the sum of both results is the file's
    // length.
    size += lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
    out.resize(static_cast<std::size_t>(size));
    // The LAME tag takes the place of the empty frame at the start, so the
    // decoder knows the exact length.
    unsigned char tag[2880];
    // Asked for after the flush, when the final frame counts that go into the tag are known.
    const std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof(tag));
    if (tagSize > 0 && tagSize <= out.size())
    {
        std::memcpy(out.data(), tag, tagSize);
    }
    lame_close(lame);
    return out;
}

namespace {

template <class Visit> void WalkPages(const Bytes& file, Visit visit)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_stream_state stream;
    bool started = false;
    ogg_page page;
    // A result of 1 is a whole page with a good checksum. Both the end of the data and a damaged
    // page give something else and end the walk; what the visitor took from earlier pages stays.
    while (ogg_sync_pageout(&sync, &page) == 1)
    {
        if (!started)
        {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
        }
        // A page of another logical stream ends the walk, since this state can take in pages of
        // one serial number.
        if (ogg_page_serialno(&page) != stream.serialno)
        {
            break;
        }
        ogg_stream_pagein(&stream, &page);
        visit(page, stream);
    }
    // The stream state is set up by the first page, so without one there is nothing to clear.
    if (started)
    {
        ogg_stream_clear(&stream);
    }
    ogg_sync_clear(&sync);
}

} // namespace

std::vector<OggPageInfo> OggPages(const Bytes& file)
{
    std::vector<OggPageInfo> pages;
    WalkPages(file,
              [&](ogg_page& page, ogg_stream_state&)
              {
                  // Byte 26 of an Ogg page header is its segment count. The packet count covers
                  // packets that end on the page, so one that runs on is counted where it
                  // finishes.
                  pages.push_back({ogg_page_bos(&page) != 0, ogg_page_eos(&page) != 0, ogg_page_granulepos(&page),
                                   page.header[26], ogg_page_packets(&page)});
              });
    return pages;
}

std::vector<OggPacketInfo> OggPackets(const Bytes& file)
{
    std::vector<OggPacketInfo> packets;
    WalkPages(file,
              [&](ogg_page&, ogg_stream_state& stream)
              {
                  ogg_packet packet;
                  // A packet that continues on the next page is not given out yet. Its start waits
                  // in the stream state, and the packet appears once, whole, on a later visit.
                  while (ogg_stream_packetout(&stream, &packet) == 1)
                  {
                      packets.push_back({packet.packetno, Bytes(packet.packet, packet.packet + packet.bytes)});
                  }
              });
    return packets;
}

} // namespace sorv::test
