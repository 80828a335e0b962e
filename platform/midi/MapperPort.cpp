/*
 * One pass over the ports, in the order given, picks the destination.
 */
#include "platform/midi/MapperPort.hpp"

namespace sorv::platform::midi {

std::optional<SequencerAddress> ChooseMapperPort(std::span<const SequencerPort> ports, int ownClient)
{
    std::optional<SequencerAddress> through;
    for (const SequencerPort& p : ports)
    {
        if (!p.writable || p.client == 0 || p.client == ownClient)
        {
            continue;
        }
        // Returned at once, while Midi Through is only remembered: with it at 14:0 and a
        // synthesizer later at 128:0, the answer is 128:0.
        if (p.clientName != MidiThroughClientName)
        {
            return SequencerAddress{p.client, p.port};
        }
        if (!through)
        {
            through = SequencerAddress{p.client, p.port};
        }
    }
    return through;
}

} // namespace sorv::platform::midi
