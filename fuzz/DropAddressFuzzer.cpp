// Dropped items as another program sends them: paths, and addresses with
// hosts, escapes and NULs. None may crash the reader, an item taken never
// names a path with a NUL, and a refused one names none.
#include "engine/window/DropAddress.hpp"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view item(reinterpret_cast<const char*>(data), size);
    const sorv::DroppedPath dropped = sorv::ReadDropItem(item);
    if (dropped.refusal == sorv::DropRefusal::None)
    {
        if (dropped.path.find('\0') != std::string::npos || dropped.path.size() > item.size())
        {
            std::abort();
        }
    }
    else if (!dropped.path.empty())
    {
        std::abort();
    }
    return 0;
}
