#pragma once
// The editor's hit sounds, synthesised: a decaying tone with a short noise
// attack, each with its own pitch, so the three are told apart by ear and
// by spectrum.

#include <cstdint>
#include <vector>

namespace builtin_sounds {

struct HitRecipe
{
    double seconds;   // under 0.3
    double frequency; // the dominant partial
    double decay;     // per second
    double noise;     // share of the attack's noise
};

// Mono samples at the rate, peak below full scale; the noise comes from a
// fixed seed, so every build makes the same sound.
std::vector<float> SynthesiseHit(const HitRecipe& recipe, int rate, std::uint32_t seed);

} // namespace builtin_sounds
