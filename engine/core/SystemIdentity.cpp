/*
 * Turns the platform layer's account and machine serial into engine values, passing a missing one
 * on as empty. User id 1000 with the name "user" gives "S-1-22-1-1000-user".
 */
#include "engine/core/SystemIdentity.hpp"

#include "engine/core/Format.hpp"
#include "platform/system/Identity.hpp"

namespace sorv::System {

Optional<String> UserSID()
{
    const std::optional<platform::UserAccount> account = platform::CurrentUserAccount();
    if (!account)
    {
        return {};
    }
    return FormatWith(u"S-1-22-1-{}-{}", account->uid, FromUTF8(account->name));
}

Optional<uint32> WindowsVolumeSerial()
{
    const std::optional<uint32> serial = platform::MachineSerial();
    if (!serial)
    {
        return {};
    }
    return *serial;
}

} // namespace sorv::System
