/*
 * Turns two INI entries into an adapter index, which may be absent, and a flag for the WARP
 * driver.
 */
#include "engine/graphics/AdapterSettings.hpp"

#include "engine/core/INIReader.hpp"
#include "engine/core/SettingValue.hpp"

#include <limits>

namespace sorv {

// The text "0x10" gives 16 and "-1" gives 4294967295.
std::optional<uint32> ParseUnsignedSetting(StringView text)
{
    int32 value = 0;
    if (!ReadSettingInt(text, value))
    {
        return std::nullopt;
    }
    // Any negative number stands for the largest index, which no list reaches.
    return value < 0 ? std::numeric_limits<uint32>::max() : static_cast<uint32>(value);
}

AdapterSettings ReadAdapterSettings(const INIReader& ini)
{
    AdapterSettings settings;
    // A missing key and a text without a number both leave the index empty, which differs from
    // adapter 0.
    if (const Optional<String> index = ini.getValue(u"D3D11.uAdapterIndex"); index.hasValue())
    {
        settings.adapterIndex = ParseUnsignedSetting(index.value());
    }
    settings.wantWarp = ini.get(u"D3D11.eDriverType") == u"WARP";
    return settings;
}

} // namespace sorv
