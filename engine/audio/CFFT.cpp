#include "engine/audio/CFFT.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace sorv {

namespace {

// Butterflies (k, k + h) of every block of 2h, with twiddles w[k].
void RadixTwoStage(float* re, float* im, uint32 m, uint32 h, const float* wc, const float* ws)
{
    for (uint32 j = 0; j < m; j += 2 * h)
    {
        float* ar = re + j;
        float* ai = im + j;
        float* br = re + j + h;
        float* bi = im + j + h;
        for (uint32 k = 0; k < h; ++k)
        {
            const float dr = ar[k] - br[k];
            const float di = ai[k] - bi[k];
            ar[k] += br[k];
            ai[k] += bi[k];
            br[k] = dr * wc[k] - di * ws[k];
            bi[k] = dr * ws[k] + di * wc[k];
        }
    }
}

// The stages of half size 2q and q in one pass over blocks of 4q: the four
// points k, k + q, k + 2q, k + 3q only meet each other. w4 are the twiddles
// of the first stage (the one of k + q is that of k times -i), w2 those of
// the second.
void FusedStages(float* re, float* im, uint32 m, uint32 q, const float* w4c, const float* w4s, const float* w2c,
                 const float* w2s)
{
    for (uint32 j = 0; j < m; j += 4 * q)
    {
        float* r0 = re + j;
        float* i0 = im + j;
        float* r1 = r0 + q;
        float* i1 = i0 + q;
        float* r2 = r1 + q;
        float* i2 = i1 + q;
        float* r3 = r2 + q;
        float* i3 = i2 + q;
        for (uint32 k = 0; k < q; ++k)
        {
            const float a0r = r0[k] + r2[k], a0i = i0[k] + i2[k];
            const float a1r = r1[k] + r3[k], a1i = i1[k] + i3[k];
            const float dr = r0[k] - r2[k], di = i0[k] - i2[k];
            // (b - d) times -i.
            const float er = i1[k] - i3[k], ei = r3[k] - r1[k];
            const float a2r = dr * w4c[k] - di * w4s[k], a2i = dr * w4s[k] + di * w4c[k];
            const float a3r = er * w4c[k] - ei * w4s[k], a3i = er * w4s[k] + ei * w4c[k];
            r0[k] = a0r + a1r;
            i0[k] = a0i + a1i;
            const float fr = a0r - a1r, fi = a0i - a1i;
            r1[k] = fr * w2c[k] - fi * w2s[k];
            i1[k] = fr * w2s[k] + fi * w2c[k];
            r2[k] = a2r + a3r;
            i2[k] = a2i + a3i;
            const float gr = a2r - a3r, gi = a2i - a3i;
            r3[k] = gr * w2c[k] - gi * w2s[k];
            i3[k] = gr * w2s[k] + gi * w2c[k];
        }
    }
}

// The stages of half size 2 and 1, whose twiddles are 1 and -i.
void LastStages(float* re, float* im, uint32 m)
{
    for (uint32 j = 0; j < m; j += 4)
    {
        const float a0r = re[j] + re[j + 2], a0i = im[j] + im[j + 2];
        const float a1r = re[j + 1] + re[j + 3], a1i = im[j + 1] + im[j + 3];
        const float a2r = re[j] - re[j + 2], a2i = im[j] - im[j + 2];
        const float a3r = im[j + 1] - im[j + 3], a3i = re[j + 3] - re[j + 1];
        re[j] = a0r + a1r;
        im[j] = a0i + a1i;
        re[j + 1] = a0r - a1r;
        im[j + 1] = a0i - a1i;
        re[j + 2] = a2r + a3r;
        im[j + 2] = a2i + a3i;
        re[j + 3] = a2r - a3r;
        im[j + 3] = a2i - a3i;
    }
}

} // namespace

bool CFFT::init()
{
    constexpr uint32 half = MaxPoints / 2;
    m_cos.assign(MaxPoints, 0.0f);
    m_sin.assign(MaxPoints, 0.0f);
    for (uint32 h = 1; h <= half; h *= 2)
    {
        for (uint32 k = 0; k < h; ++k)
        {
            const double angle = -std::numbers::pi * k / h;
            m_cos[h - 1 + k] = static_cast<float>(std::cos(angle));
            m_sin[h - 1 + k] = static_cast<float>(std::sin(angle));
        }
    }
    for (uint32 index = 0; index < SizeCount; ++index)
    {
        const uint32 m = (256u << index) / 2;
        const int bits = std::countr_zero(m);
        Array<uint32>& reversal = m_reversal[index];
        reversal.resize(m);
        for (uint32 k = 0; k < m; ++k)
        {
            uint32 r = 0;
            for (int b = 0; b < bits; ++b)
            {
                r |= ((k >> b) & 1u) << (bits - 1 - b);
            }
            reversal[k] = r;
        }
    }
    m_input.assign(MaxPoints, 0.0f);
    m_re.assign(half, 0.0f);
    m_im.assign(half, 0.0f);
    m_output.assign(half, 0.0f);
    return true;
}

FFTSpectrum CFFT::analyze(const float* samples, uint32 count, uint32 samplingRate, uint32 sizeIndex)
{
    if (sizeIndex >= SizeCount || m_input.empty() || !samples || count != (256u << sizeIndex))
    {
        return {};
    }
    std::copy(samples, samples + count, m_input.begin());
    return transform(sizeIndex, samplingRate);
}

FFTSpectrum CFFT::analyze(const Wave& wave, int32 position, uint32 sizeIndex)
{
    if (sizeIndex >= SizeCount || m_input.empty())
    {
        return {};
    }
    const int64 n = 256 << sizeIndex;
    const int64 start = std::max<int64>(0, int64(position) - n - 1);
    const int64 end = std::min<int64>(static_cast<int64>(wave.samples.size()), start + n);
    int64 taken = 0;
    for (int64 i = start; i < end; ++i, ++taken)
    {
        const WaveSample frame = wave.samples[static_cast<std::size_t>(i)];
        m_input[static_cast<std::size_t>(taken)] = (frame.left + frame.right) * 1.52587890625e-05f;
    }
    std::fill(m_input.begin() + taken, m_input.begin() + n, 0.0f);
    return transform(sizeIndex, wave.samplingRate);
}

FFTSpectrum CFFT::analyze(const Sound& sound, uint32 sizeIndex)
{
    if (sizeIndex >= SizeCount)
    {
        return {};
    }
    // The position's low 32 bits, as the voice reports it.
    const uint32 position = static_cast<uint32>(sound.positionSamples()) + (128u << sizeIndex);
    return analyze(sound.wave(), static_cast<int32>(position), sizeIndex);
}

FFTSpectrum CFFT::transform(uint32 sizeIndex, uint32 samplingRate)
{
    const uint32 n = 256u << sizeIndex;
    const uint32 m = n / 2;
    float* re = m_re.data();
    float* im = m_im.data();
    const float* in = m_input.data();
    // The N real samples as N/2 complex ones, even samples real.
    for (uint32 k = 0; k < m; ++k)
    {
        re[k] = in[2 * k];
        im[k] = in[2 * k + 1];
    }
    // Decimation in frequency, two radix-2 stages fused into each pass over
    // the data (one lone stage first when their number is odd); the bins
    // end in bit-reversed order.
    uint32 h = m / 2;
    if (std::countr_zero(m) % 2 == 1)
    {
        RadixTwoStage(re, im, m, h, m_cos.data() + (h - 1), m_sin.data() + (h - 1));
        h /= 2;
    }
    for (; h >= 4; h /= 4)
    {
        const uint32 q = h / 2;
        FusedStages(re, im, m, q, m_cos.data() + (h - 1), m_sin.data() + (h - 1), m_cos.data() + (q - 1),
                    m_sin.data() + (q - 1));
    }
    LastStages(re, im, m);
    // Split into the real transform's bins: X[k] = E[k] + W^k O[k], with E
    // and O the transforms of the even and odd samples taken from Z[k] and
    // the conjugate of Z[m - k].
    const uint32* reversal = m_reversal[sizeIndex].data();
    const float* wc = m_cos.data() + (m - 1);
    const float* ws = m_sin.data() + (m - 1);
    const float scale = 1.0f / static_cast<float>(n);
    float* out = m_output.data();
    for (uint32 k = 0; k < m; ++k)
    {
        const uint32 p = reversal[k];
        const uint32 q = reversal[(m - k) & (m - 1)];
        const float er = re[p] + re[q];
        const float ei = im[p] - im[q];
        const float orr = im[p] + im[q];
        const float oi = re[q] - re[p];
        const float xr = er + wc[k] * orr - ws[k] * oi;
        const float xi = ei + wc[k] * oi + ws[k] * orr;
        // E and O above are doubled; the magnitude's factor 2 takes it back.
        out[k] = std::sqrt(xr * xr + xi * xi) * scale;
    }
    FFTSpectrum spectrum;
    spectrum.binWidth = static_cast<double>(samplingRate) / n;
    spectrum.binCount = m;
    spectrum.samplingRate = samplingRate;
    spectrum.magnitudes = out;
    return spectrum;
}

} // namespace sorv
