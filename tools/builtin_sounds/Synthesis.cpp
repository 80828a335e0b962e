/*
 * Computes a hit sound sample by sample, as a sine with a quieter octave above it under an
 * exponential decay, mixed with seeded noise that dies away much faster.
 */
#include "tools/builtin_sounds/Synthesis.hpp"

#include <cmath>
#include <numbers>

namespace builtin_sounds {

std::vector<float> SynthesiseHit(const HitRecipe& recipe, int rate, std::uint32_t seed)
{
    const auto count = static_cast<std::size_t>(recipe.seconds * rate);
    std::vector<float> samples(count);
    std::uint32_t state = seed;
    const double attack = 0.004 * rate;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the state, divided by 2^23 and less 1, give a value from -1 to just
        // below 1; it shrinks by a factor of e every 4 ms.
        const double noise =
            (static_cast<double>(state >> 8) / 8388608.0 - 1.0) * std::exp(-static_cast<double>(i) / attack);
        const double tone = std::sin(2 * std::numbers::pi * recipe.frequency * t) +
                            0.25 * std::sin(4 * std::numbers::pi * recipe.frequency * t);
        // A 2 ms fade-in and a fade-out over the last 10 % avoid clicks.
        const double fadeIn = std::min(1.0, t / 0.002);
        const double fadeOut = std::min(1.0, (recipe.seconds - t) / (0.1 * recipe.seconds));
        const double envelope = std::exp(-recipe.decay * t) * fadeIn * fadeOut;
        // The two sines add up to at most 1.25, so with a noise share between 0 and 1 no sample
        // exceeds 0.55.
        samples[i] = static_cast<float>(0.55 * envelope * ((1.0 - recipe.noise) * tone / 1.25 + recipe.noise * noise));
    }
    return samples;
}

} // namespace builtin_sounds
