#pragma once
// Texts that identify the user and the machine from run to run (the webcam
// prompt names its marker file after them).

#include "engine/core/Optional.hpp"
#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

namespace sorv::System {

// The user's identifier in the security-identifier text form. Linux has no
// SIDs: the text is "S-1-22-1-", the user id, "-" and the user name, so it
// is stable for the user and differs between users. Empty when the user
// database has no entry for the process's user.
Optional<String> UserSID();

// A 32-bit serial of the machine, folded from /etc/machine-id (which stands
// in for the system volume's serial). Empty when the file is missing or
// malformed.
Optional<uint32> WindowsVolumeSerial();

} // namespace sorv::System
