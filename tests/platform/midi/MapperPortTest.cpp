/*
 * Checks which sequencer port ChooseMapperPort picks for the MIDI mapper out of a given list. The
 * ports are plain constants, so no sequencer is needed. Each table row pairs a list with the
 * expected address, or with nullopt when no port qualifies.
 */
#include "platform/midi/MapperPort.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace sorv::platform::midi {

namespace {

const SequencerPort System{0, 1, true, "System"};
// Writable like Synth, but only a fallback: it loses to Synth even when it stands earlier in the
// list.
const SequencerPort Through{14, 0, true, MidiThroughClientName};
const SequencerPort Synth{128, 0, true, "FLUID Synth"};
const SequencerPort Keyboard{20, 0, false, "USB Keyboard"};
const SequencerPort Ours{129, 0, true, "Sorvant"};
const SequencerPort Module{24, 2, true, "Sound Module"};

struct PortCase
{
    const char* name;
    std::vector<SequencerPort> ports;
    std::optional<SequencerAddress> chosen;
};

class MapperPorts : public ::testing::TestWithParam<PortCase>
{
};

TEST_P(MapperPorts, AreTheFirstWritablePortOfAnotherClient)
{
    // 129 is the caller's own client number, so Ours is passed over although it is writable.
    EXPECT_EQ(ChooseMapperPort(GetParam().ports, 129), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Clients, MapperPorts,
    ::testing::Values(PortCase{"Nothing", {}, std::nullopt},
                      PortCase{"OnlySystemAndOurs", {System, Ours}, std::nullopt},
                      PortCase{"OnlyAKeyboardThatTakesNothing", {Keyboard}, std::nullopt},
                      PortCase{"ThroughWhenAlone", {System, Through, Ours}, SequencerAddress{14, 0}},
                      PortCase{
                          "ASynthBeforeThrough", {System, Through, Keyboard, Synth, Ours}, SequencerAddress{128, 0}},
                      PortCase{"TheFirstOfTwo", {Module, Synth}, SequencerAddress{24, 2}}),
    [](const ::testing::TestParamInfo<PortCase>& info) { return info.param.name; });

} // namespace

} // namespace sorv::platform::midi
