// Bytes of an unknown text file through every decoder and back.
#include "engine/core/String.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const sorv::String utf8 = sorv::FromUTF8(bytes);
    // Whatever was decoded must encode and decode to itself.
    if (sorv::FromUTF8(sorv::ToUTF8(utf8)) != utf8)
    {
        std::abort();
    }
    const sorv::String ansi = sorv::Widen(bytes);
    (void)sorv::ToANSI(ansi);
    (void)sorv::ParseInt(utf8);
    return 0;
}
