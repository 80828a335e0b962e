#pragma once
// Where mixed passes go: something that asks for float32 stereo frames at
// its own rate, on a thread of its choosing (that thread is then the mixer
// thread). A sound device, a null sink that keeps real time, or a sink that
// tests step by hand.

#include <cstdint>
#include <string>

namespace sorv::platform::audio {

// What a sink pulls from: the mixer.
class PassSource
{
public:
    virtual ~PassSource() = default;
    // Fills frames × 2 interleaved floats (left, right) in -1..1.
    virtual void render(float* stereo, std::uint32_t frames) = 0;
};

class AudioSink
{
public:
    virtual ~AudioSink() = default;
    virtual std::uint32_t sampleRate() const = 0;
    // The device's name as the system shows it; empty without a device.
    virtual std::string deviceName() const { return {}; }
    // Begins pulling from source; a sink serves one source at a time.
    virtual void start(PassSource& source) = 0;
    // Once it returns no pull runs and none follows. Never called on the
    // thread that pulls.
    virtual void stop() = 0;
};

} // namespace sorv::platform::audio
