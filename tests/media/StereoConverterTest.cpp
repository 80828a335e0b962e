// The converter a decoder's frames go through, fed frames whose format
// changes from one to the next.
#include "platform/media/StereoConverter.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace sorv::platform::media {
namespace {

// count frames of a constant value in every channel.
FramePtr Frame(int channels, AVSampleFormat format, int rate, int count, float value)
{
    FramePtr frame(av_frame_alloc());
    frame->nb_samples = count;
    frame->format = format;
    frame->sample_rate = rate;
    av_channel_layout_default(&frame->ch_layout, channels);
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    const bool planar = av_sample_fmt_is_planar(format);
    for (int c = 0; c < (planar ? channels : 1); ++c)
    {
        const int values = planar ? count : count * channels;
        for (int i = 0; i < values; ++i)
        {
            if (format == AV_SAMPLE_FMT_FLTP)
            {
                reinterpret_cast<float*>(frame->extended_data[c])[i] = value;
            }
            else
            {
                reinterpret_cast<std::int16_t*>(frame->extended_data[c])[i] = static_cast<std::int16_t>(value * 32767);
            }
        }
    }
    return frame;
}

TEST(StereoConverter, FormatChangesGoOnInTheFirstFormat)
{
    StereoConverter converter(44100);
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> all;
    struct Step
    {
        int channels;
        AVSampleFormat format;
        int rate;
        int count;
    };
    // Mono s16 at the output rate, then stereo float at half of it, then six
    // channels: the output stays stereo at 44100.
    const Step steps[] = {{1, AV_SAMPLE_FMT_S16, 44100, 4410},
                          {2, AV_SAMPLE_FMT_FLTP, 22050, 2205},
                          {6, AV_SAMPLE_FMT_FLTP, 44100, 4410}};
    for (const Step& s : steps)
    {
        const FramePtr frame = Frame(s.channels, s.format, s.rate, s.count, 0.25f);
        ASSERT_TRUE(converter.convert(*frame, out));
        all.insert(all.end(), out.begin(), out.end());
    }
    ASSERT_TRUE(converter.drain(out));
    all.insert(all.end(), out.begin(), out.end());
    // 0.1 s each, give or take the resampler's edges.
    EXPECT_NEAR(static_cast<double>(all.size() / 2), 3 * 4410.0, 64.0);
    // The mono part is copied into both channels at full level.
    EXPECT_EQ(all[200], 8191);
    EXPECT_EQ(all[201], 8191);
    // Through the middle of the resampled part, the level holds.
    EXPECT_NEAR(all[2 * 6615], 8192, 200);
    EXPECT_EQ(all[2 * 6615], all[2 * 6615 + 1]);
}

} // namespace
} // namespace sorv::platform::media
