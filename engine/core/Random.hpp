#pragma once
// Per-thread pseudo-random numbers: a 32-bit Mersenne Twister with the
// MT11213B parameters, seeded from the platform's random device.

#include "engine/core/Types.hpp"

#include <random>

namespace sorv {

using EngineRNG = std::mersenne_twister_engine<uint32, 32, 351, 175, 19, 0xCCAB8EE7u, 11, 0xFFFFFFFFu, 7, 0x31B6AB00u,
                                               15, 0xFFE50000u, 17, 1812433253u>;

// The calling thread's generator, seeded on the thread's first call, so
// every run and every thread draws a different sequence.
EngineRNG& GetEngineRNG();

// Uniform in [min, max], both ends included; min must not exceed max.
// Draws from the calling thread's generator.
int32 Random(int32 min, int32 max);

} // namespace sorv
