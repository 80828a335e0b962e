#include "platform/midi/OpenErrors.hpp"

#include <cerrno>

namespace sorv::platform::midi {

MidiOpenResult OpenResultOf(int error)
{
    switch (error)
    {
    case ENOENT: // no /dev/snd/seq
    case ENODEV:
    case ENXIO:
        return {MidiOpenStatus::NoDevice, 0};
    case EBUSY:
        return {MidiOpenStatus::Allocated, 0};
    case ENOMEM:
        return {MidiOpenStatus::NoMemory, 0};
    default:
        return {MidiOpenStatus::Unknown, error};
    }
}

MidiOpenResult ConnectResultOf(int error)
{
    switch (error)
    {
    // The kernel answers EINVAL for a client or port that is not there.
    case EINVAL:
    case ENOENT:
    case ENXIO:
        return {MidiOpenStatus::PortNotFound, 0};
    default:
        return OpenResultOf(error);
    }
}

} // namespace sorv::platform::midi
