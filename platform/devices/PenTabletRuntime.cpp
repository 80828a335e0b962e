/*
 * Builds the platform's pen tablet driver by handing a connection for the given soname to the
 * runtime.
 */
#include "platform/devices/PenTabletRuntime.hpp"

#include "platform/devices/XInputPenSource.hpp"
#include "platform/devices/XInputPenTabletRuntime.hpp"

namespace sorv::platform::devices {

std::unique_ptr<PenTabletRuntime> CreatePenTabletRuntime(std::string soname)
{
    return CreateXInputPenTabletRuntime(CreateXInputPenConnection(std::move(soname)));
}

} // namespace sorv::platform::devices
