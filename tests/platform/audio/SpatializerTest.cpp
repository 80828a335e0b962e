/*
 * Checks the spatializer's numbers for a mono emitter: the gain for each output channel, the
 * low-pass coefficient, the delays and the Doppler factor. Most tests go through one helper that
 * asks for every result at once on a stereo layout, while the last calls the spatializer directly
 * to reach its refusals and a single-speaker layout.
 */
#include "platform/audio/Spatializer.hpp"

#include "platform/audio/AudioFormat.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace sorv::platform::audio {
namespace {

constexpr std::uint32_t AllFlags = CalculateMatrix | CalculateDelay | CalculateLowPassDirect | CalculateDoppler;

DspSettings3D Calculate(const Emitter3D& emitter, const Listener3D& listener = {})
{
    DspSettings3D settings;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value; after a failure the caller still gets settings.
    EXPECT_TRUE(Spatializer(StereoChannelMask, SpeedOfSound).calculate(listener, emitter, AllFlags, settings));
    return settings;
}

TEST(Spatializer, PansByTheEmittersSideAndFadesWithDistance)
{
    struct Case
    {
        const char* name;
        Vector3 position;
        float scaler;
        float left;
        float right;
        float lowPass;
    };
    // Equal power for a centred sound: the squares of the two gains add up to 1.
    const float half = std::sqrt(0.5f);
    // Distance is first divided by the scaler. Gain is 1 up to a quotient of 1 and its inverse
    // beyond; the low-pass coefficient falls from 1 to 0.75 over the same stretch and stays there.
    // At 4 with scaler 1 that gives 0.25 and 0.75; with scaler 8 the quotient is 0.5, giving 1 and
    // 0.875.
    for (const Case& c : {
             Case{"at the listener", {0, 0, 0}, 1, half, half, 1.0f},
             Case{"in front", {0, 0, 1}, 1, half, half, 0.75f},
             Case{"behind", {0, 0, -0.5f}, 1, half, half, 0.875f},
             Case{"left", {-1, 0, 0}, 1, 1.0f, 0.0f, 0.75f},
             Case{"right", {1, 0, 0}, 1, 0.0f, 1.0f, 0.75f},
             Case{"far right", {4, 0, 0}, 1, 0.0f, 0.25f, 0.75f},
             Case{"far right, scaled", {4, 0, 0}, 8, 0.0f, 1.0f, 0.875f},
             Case{"above", {0, 3, 0}, 1, half / 3, half / 3, 0.75f},
         })
    {
        Emitter3D emitter;
        emitter.position = c.position;
        emitter.curveDistanceScaler = c.scaler;
        const DspSettings3D s = Calculate(emitter);
        EXPECT_EQ(s.sourceChannels, 1u) << c.name;
        EXPECT_EQ(s.destinationChannels, 2u) << c.name;
        EXPECT_NEAR(s.matrix[0], c.left, 1e-6f) << c.name;
        EXPECT_NEAR(s.matrix[1], c.right, 1e-6f) << c.name;
        EXPECT_FLOAT_EQ(s.lowPassDirectCoefficient, c.lowPass) << c.name;
        EXPECT_EQ(s.delayTimes[0], 0.0f) << c.name;
        EXPECT_EQ(s.delayTimes[1], 0.0f) << c.name;
        EXPECT_EQ(s.dopplerFactor, 1.0f) << c.name;
    }
}

TEST(Spatializer, AnEmitterOnTheLeftIsLouderOnTheLeftWhicheverWayItSits)
{
    // Off-axis positions, where only the order of the two gains is checked, so these cases do not
    // depend on the exact panning curve.
    for (const Vector3 position : {Vector3{-1, 0, 1}, Vector3{-2, 1, -3}, Vector3{-0.1f, 0, 5}})
    {
        Emitter3D emitter;
        emitter.position = position;
        const DspSettings3D s = Calculate(emitter);
        EXPECT_GT(s.matrix[0], s.matrix[1]) << position.x << " " << position.z;
    }
    // A listener turned round (front −z, so +x is its left).
    Listener3D turned;
    turned.front = {0, 0, -1};
    Emitter3D emitter;
    emitter.position = {1, 0, 0};
    const DspSettings3D s = Calculate(emitter, turned);
    EXPECT_GT(s.matrix[0], s.matrix[1]);
}

TEST(Spatializer, DopplerRaisesApproachingSoundsAndLowersReceding)
{
    struct Case
    {
        const char* name;
        Vector3 emitterVelocity;
        Vector3 listenerVelocity;
        float dopplerScaler;
        float factor;
    };
    const float c = SpeedOfSound;
    // Emitter speed changes the denominator and listener speed the numerator, so the same approach
    // speed gives two different factors. The scaler multiplies the speed: 2 turns 34.35 into 68.7,
    // and 0 removes the effect.
    for (const Case& k : {
             Case{"emitter approaching", {0, 0, -34.35f}, {}, 1, c / (c - 34.35f)},
             Case{"emitter receding", {0, 0, 34.35f}, {}, 1, c / (c + 34.35f)},
             Case{"listener approaching", {}, {0, 0, 34.35f}, 1, (c + 34.35f) / c},
             Case{"sideways", {10, 0, 0}, {}, 1, 1.0f},
             Case{"scaled by two", {0, 0, -34.35f}, {}, 2, c / (c - 68.7f)},
             Case{"scaled away", {0, 0, -34.35f}, {}, 0, 1.0f},
         })
    {
        Emitter3D emitter;
        // Straight ahead on z, so a negative z velocity closes the distance, while motion along x
        // has no part on the line to the listener and leaves the factor at 1.
        emitter.position = {0, 0, 10};
        emitter.velocity = k.emitterVelocity;
        emitter.dopplerScaler = k.dopplerScaler;
        Listener3D listener;
        listener.velocity = k.listenerVelocity;
        EXPECT_FLOAT_EQ(Calculate(emitter, listener).dopplerFactor, k.factor) << k.name;
    }
    // Faster than sound towards the listener stays finite.
    Emitter3D fast;
    fast.position = {0, 0, 10};
    fast.velocity = {0, 0, -1000};
    // Only finiteness is required here; the limited value itself is not pinned down.
    EXPECT_TRUE(std::isfinite(Calculate(fast).dopplerFactor));
}

TEST(Spatializer, RefusesLayoutsItCannotPanAndZeroScalers)
{
    DspSettings3D settings;
    EXPECT_FALSE(Spatializer(0x3F, SpeedOfSound).calculate({}, {}, AllFlags, settings));
    Emitter3D emitter;
    // The scaler divides the distance, so zero has to be refused.
    emitter.curveDistanceScaler = 0.0f;
    EXPECT_FALSE(Spatializer(StereoChannelMask, SpeedOfSound).calculate({}, emitter, AllFlags, settings));

    // Restores a valid scaler, as the same emitter is used again below.
    emitter.curveDistanceScaler = 1.0f;
    emitter.position = {2, 0, 0};
    ASSERT_TRUE(Spatializer(SpeakerFrontLeft, SpeedOfSound).calculate({}, emitter, AllFlags, settings));
    EXPECT_EQ(settings.destinationChannels, 1u);
    // One speaker leaves nothing to pan between: the whole distance gain, 1 / 2 at distance 2,
    // lands in the only matrix entry.
    EXPECT_FLOAT_EQ(settings.matrix[0], 0.5f);
}

} // namespace
} // namespace sorv::platform::audio
