// Any content of /etc/machine-id: a serial only for 32 hex digits and at
// most one line feed.
#include "platform/system/Identity.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool wellSized = size == 32 || (size == 33 && text.back() == '\n');
    if (sorv::platform::MachineIdSerial(text).has_value() && !wellSized)
    {
        std::abort();
    }
    return 0;
}
