#pragma once
// Who runs the process and which machine it runs on, for texts that must
// stay the same from run to run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorv::platform {

struct UserAccount
{
    std::uint32_t uid;
    std::string name; // as the user database holds it (UTF-8)
};

// The account of the process's real user; none when the user database has
// no entry for it.
std::optional<UserAccount> CurrentUserAccount();

// A 32-bit value of the machine: /etc/machine-id folded by MachineIdSerial;
// none when the file is missing or malformed.
std::optional<std::uint32_t> MachineSerial();

// The content of a machine-id file (32 hexadecimal digits, optionally one
// line feed) folded to 32 bits by XOR of its four 32-bit words; none for
// any other content.
std::optional<std::uint32_t> MachineIdSerial(std::string_view text);

} // namespace sorv::platform
