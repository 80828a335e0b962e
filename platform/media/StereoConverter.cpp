/*
 * A frame that matches the format the resampler was built for goes straight through it. Any other
 * frame first empties the old resampler, then a new one is built from that frame, and the old
 * samples are put in front of the new. Converting and draining share one path, where a null input
 * with count 0 asks swresample for what it holds back. The output rate never changes, so samples
 * from both sides of a format change can be joined.
 */
#include "platform/media/StereoConverter.hpp"

namespace sorv::platform::media {

namespace {

// Decoders that know only a channel count get the usual layout for it.
ChannelLayout LayoutOf(const AVFrame& frame)
{
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    {
        return ChannelLayout(frame.ch_layout.nb_channels);
    }
    return ChannelLayout(frame.ch_layout);
}

} // namespace

bool StereoConverter::matches(const AVFrame& frame) const
{
    return m_resampler && frame.format == m_inputFormat && frame.sample_rate == m_inputRate &&
           LayoutOf(frame) == m_inputLayout;
}

bool StereoConverter::configure(const AVFrame& frame)
{
    // Dropped first, so a failure below leaves no resampler and matches() stays false: the next
    // frame tries to configure again, even if it has the same format.
    m_resampler.reset();
    m_inputLayout = LayoutOf(frame);
    m_inputFormat = frame.format;
    m_inputRate = frame.sample_rate;
    if (m_inputLayout.channels() < 1 || m_inputRate <= 0)
    {
        return false;
    }
    // Mono stays mono through the resampler and is copied into both
    // channels afterwards, at full level.
    m_mono = m_inputLayout.channels() == 1;
    ChannelLayout output(m_mono ? 1 : 2);
    SwrContext* resampler = nullptr;
    if (swr_alloc_set_opts2(&resampler, output.get(), AV_SAMPLE_FMT_S16, m_outputRate, m_inputLayout.get(),
                            static_cast<AVSampleFormat>(m_inputFormat), m_inputRate, 0, nullptr) < 0)
    {
        return false;
    }
    m_resampler.reset(resampler);
    if (swr_init(resampler) < 0)
    {
        m_resampler.reset();
        return false;
    }
    return true;
}

bool StereoConverter::run(const uint8_t* const* input, int count, std::vector<std::int16_t>& out)
{
    out.clear();
    if (!m_resampler)
    {
        // Before the first frame there is nothing to drain; this empty success lets convert()
        // drain without asking.
        return true;
    }
    // An upper bound: it counts samples buffered in the resampler as well as the new ones.
    const int room = swr_get_out_samples(m_resampler.get(), count);
    if (room < 0)
    {
        return false;
    }
    if (room == 0)
    {
        return true;
    }
    std::vector<std::int16_t>& target = m_mono ? m_monoBuffer : out;
    target.resize(static_cast<std::size_t>(room) * (m_mono ? 1 : 2));
    uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(target.data())};
    const int got = swr_convert(m_resampler.get(), planes, room, const_cast<const uint8_t**>(input), count);
    if (got < 0)
    {
        return false;
    }
    // Cut to what really came: room 1100 with 1024 got leaves 2048 values in stereo, 1024 in mono.
    target.resize(static_cast<std::size_t>(got) * (m_mono ? 1 : 2));
    if (m_mono)
    {
        out.resize(static_cast<std::size_t>(got) * 2);
        for (std::size_t i = 0; i < m_monoBuffer.size(); ++i)
        {
            out[2 * i] = m_monoBuffer[i];
            out[2 * i + 1] = m_monoBuffer[i];
        }
    }
    return true;
}

bool StereoConverter::convert(const AVFrame& frame, std::vector<std::int16_t>& out)
{
    if (!matches(frame))
    {
        // The old format's tail comes first; the caller gets it with this
        // frame's samples.
        std::vector<std::int16_t> tail;
        // Draining has to come before configure(), which discards the old resampler and overwrites
        // m_mono, by which run() lays out the tail.
        if (!drain(tail) || !configure(frame))
        {
            return false;
        }
        if (!run(frame.extended_data, frame.nb_samples, out))
        {
            return false;
        }
        out.insert(out.begin(), tail.begin(), tail.end());
        return true;
    }
    return run(frame.extended_data, frame.nb_samples, out);
}

bool StereoConverter::drain(std::vector<std::int16_t>& out)
{
    return run(nullptr, 0, out);
}

} // namespace sorv::platform::media
