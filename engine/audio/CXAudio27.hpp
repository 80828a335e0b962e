#pragma once
// The sound component as on version 2.7 of the voice library, on our mixer
// (platform/audio): the same component with the older start (its failure
// shows a box and opens the runtime's download page) and a stream that tops
// its queue up more often.

#include "engine/audio/CXAudio.hpp"

namespace sorv {

struct XAudio27
{
    static constexpr RefillRule Refill = RefillRule::NineTenthsThreshold;
    // The runtime's download page: none exists for our mixer, so opening it
    // fails (OpenURL takes only http and https addresses).
    static constexpr const char16_t* DownloadAddress = u"";
    [[nodiscard]] static bool StartEngine(CXAudio<XAudio27>& sound);
};

using CXAudio27 = CXAudio<XAudio27>;

} // namespace sorv
