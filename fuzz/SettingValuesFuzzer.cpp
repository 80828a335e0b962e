// Setting values of Engine/config.ini against the C library's forms they
// follow: the registered integer settings read as strtol with base 0 did
// for a 32-bit long, the adapter index as strtol with its out-of-range
// values sent past every adapter. Bytes are taken one unit each, so that
// the C library (in the "C" locale) and the parsers see the same text.
#include "engine/core/SettingValue.hpp"
#include "engine/graphics/AdapterSettings.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A C string ends at its first NUL.
    const std::string bytes(reinterpret_cast<const char*>(data), std::find(data, data + size, 0) - data);
    sorv::String text;
    for (const char byte : bytes)
    {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    }
    char* end = nullptr;
    const long long parsed = std::strtoll(bytes.c_str(), &end, 0);
    const bool read = end != bytes.c_str();

    sorv::int32 value = 12345;
    if (sorv::ReadSettingInt(text, value) != read)
    {
        std::abort();
    }
    const long long clamped = std::clamp<long long>(parsed, INT_MIN, INT_MAX);
    if (read && value != clamped)
    {
        std::abort();
    }

    const std::optional<sorv::uint32> index = sorv::ParseUnsignedSetting(text);
    if (index.has_value() != read)
    {
        std::abort();
    }
    const sorv::uint32 expected =
        parsed < 0 ? UINT32_MAX : static_cast<sorv::uint32>(std::min<long long>(parsed, INT_MAX));
    if (read && *index != expected)
    {
        std::abort();
    }
    return 0;
}
