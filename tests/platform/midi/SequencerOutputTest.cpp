/*
 * Checks how errno values from the ALSA sequencer turn into open results. The mapping functions
 * are called directly first; then the same mapping is seen through an output whose open function
 * is injected and made to fail. The last test uses the real opener, on machines without a
 * sequencer only.
 */
#include "platform/midi/SequencerOutput.hpp"
#include "platform/midi/OpenErrors.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace sorv::platform::midi {

namespace {

struct ErrorCase
{
    int error;
    MidiOpenStatus status;
    // Zero when the status alone names the cause; the errno itself comes along only with Unknown.
    int reported;
};

class OpenErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(OpenErrors, ReadAsTheComponentsCodes)
{
    const MidiOpenResult result = OpenResultOf(GetParam().error);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.error, GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(Errors, OpenErrors,
                         ::testing::Values(ErrorCase{ENOENT, MidiOpenStatus::NoDevice, 0},
                                           ErrorCase{ENODEV, MidiOpenStatus::NoDevice, 0},
                                           ErrorCase{EBUSY, MidiOpenStatus::Allocated, 0},
                                           ErrorCase{ENOMEM, MidiOpenStatus::NoMemory, 0},
                                           ErrorCase{EPERM, MidiOpenStatus::Unknown, EPERM},
                                           ErrorCase{EACCES, MidiOpenStatus::Unknown, EACCES}));

TEST(ConnectErrors, APortThatIsGoneIsNotFound)
{
    // ENOENT reads differently by stage: no device when opening, but a missing port when
    // connecting.
    for (const int error : {EINVAL, ENOENT, ENXIO})
    {
        EXPECT_EQ(ConnectResultOf(error).status, MidiOpenStatus::PortNotFound) << error;
    }
    EXPECT_EQ(ConnectResultOf(EBUSY).status, MidiOpenStatus::Allocated);
    EXPECT_EQ(ConnectResultOf(EPERM).error, EPERM);
}

class InjectedOpens : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(InjectedOpens, GiveTheirCodeAndLeaveTheOutputClosed)
{
    int opens = 0;
    const std::unique_ptr<MidiOutput> output = CreateSequencerOutput(
        [&](snd_seq_t**)
        {
            ++opens;
            // ALSA reports failure as a negated errno, so -EBUSY returned here must come out as
            // Allocated.
            return -GetParam().error;
        });
    const MidiOpenResult result = output->open();
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.error, GetParam().reported);
    // A short message is packed low byte first: 0x90 note on, 0x3C key, 0x64 velocity.
    EXPECT_FALSE(output->sendShort(0x643C90));
    EXPECT_FALSE(output->sendSysex(std::vector<std::uint8_t>{0xF0, 0xF7}));
    // A failed open is tried again.
    output->open();
    // Exactly two: the failure is not remembered, and the refused sends did not try to open by
    // themselves.
    EXPECT_EQ(opens, 2);
}

INSTANTIATE_TEST_SUITE_P(Errors, InjectedOpens,
                         ::testing::Values(ErrorCase{ENOENT, MidiOpenStatus::NoDevice, 0},
                                           ErrorCase{EBUSY, MidiOpenStatus::Allocated, 0},
                                           ErrorCase{ENOMEM, MidiOpenStatus::NoMemory, 0},
                                           ErrorCase{EIO, MidiOpenStatus::Unknown, EIO}));

TEST(SequencerOutput, WithoutASequencerThereIsNoDevice)
{
    // With a sequencer present the real opener could succeed, so the expectation holds only
    // without the device node.
    if (std::filesystem::exists("/dev/snd/seq"))
    {
        GTEST_SKIP() << "this machine has a sequencer";
    }
    const std::unique_ptr<MidiOutput> output = CreateSequencerOutput();
    EXPECT_EQ(output->open().status, MidiOpenStatus::NoDevice);
}

} // namespace

} // namespace sorv::platform::midi
