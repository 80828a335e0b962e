/*
 * Checks that a machine id of exactly 32 hexadecimal digits, with at most one line feed after
 * them, folds into a 32-bit serial, and that other text gives no value.
 */
#include "platform/system/Identity.hpp"

#include <gtest/gtest.h>

using namespace sorv;

TEST(SystemIdentity, MachineIdFoldsToThirtyTwoBits)
{
    // The four groups of eight digits are joined by XOR: 00000001, 00000020, 00000300 and 00004000
    // give 0x4321.
    const struct
    {
        std::string_view text;
        std::optional<std::uint32_t> serial;
    } cases[] = {
        {"00000001000000200000030000004000\n", 0x4321},
        {"00000001000000200000030000004000", 0x4321},
        {"0123456789ABCDEFfedcba9876543210\n", 0x01234567u ^ 0x89ABCDEFu ^ 0xFEDCBA98u ^ 0x76543210u},
        {"", std::nullopt},
        {"uninitialized\n", std::nullopt},
        {"0000000100000020000003000000400\n", std::nullopt},
        {"000000010000002000000300000040000\n", std::nullopt},
        {"00000001000000200000030000004000\n\n", std::nullopt},
        {"00000001000000200000030000004000\r\n", std::nullopt},
        {"0000000100000020000003000000400g\n", std::nullopt},
        {"-0000001000000200000030000004000\n", std::nullopt},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(platform::MachineIdSerial(c.text), c.serial) << c.text;
    }
}
