#pragma once
// What a source voice tells its owner. Every call comes on the mixer thread
// (see AudioEngine.hpp for what a callback may do there).

#include <cstdint>

namespace sorv::platform::audio {

class VoiceCallback
{
public:
    virtual ~VoiceCallback() = default;

    // Before the voice's share of a pass is rendered: bytesRequired is what
    // the voice lacks to fill the pass from its queue (0 when it has
    // enough). Buffers submitted here play in this same pass.
    virtual void onPassStart(std::uint32_t bytesRequired) = 0;
    // After the voice's share of the pass.
    virtual void onPassEnd() {}
    // A buffer has been played to its end; context is its own.
    virtual void onBufferEnd(void* context) { (void)context; }
    // A buffer marked EndOfStream has been played to its end.
    virtual void onStreamEnd() {}
};

} // namespace sorv::platform::audio
