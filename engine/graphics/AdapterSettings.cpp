#include "engine/graphics/AdapterSettings.hpp"

#include "engine/core/INIReader.hpp"

#include <limits>

namespace sorv
{

namespace
{

int DigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
    {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'z')
    {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'Z')
    {
        return c - u'A' + 10;
    }
    return 99;
}

} // namespace

std::optional<uint32> ParseUnsignedSetting(StringView text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
    {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') && i + 2 < text.size() &&
        DigitValue(text[i + 2]) < 16)
    {
        base = 16;
        i += 2;
    }
    else if (i < text.size() && text[i] == u'0')
    {
        base = 8;
    }
    const std::size_t firstDigit = i;
    int64 value = 0;
    for (; i < text.size() && DigitValue(text[i]) < base; ++i)
    {
        value = std::min<int64>(value * base + DigitValue(text[i]), int64{1} << 40);
    }
    if (i == firstDigit)
    {
        return std::nullopt;
    }
    if (negative && value != 0)
    {
        return std::numeric_limits<uint32>::max();
    }
    return static_cast<uint32>(std::min<int64>(value, std::numeric_limits<int32>::max()));
}

AdapterSettings ReadAdapterSettings(const INIReader& ini)
{
    AdapterSettings settings;
    if (const auto index = ini.getValue(u"D3D11.uAdapterIndex"))
    {
        settings.adapterIndex = ParseUnsignedSetting(*index);
    }
    settings.wantWarp = ini.get(u"D3D11.eDriverType") == u"WARP";
    return settings;
}

} // namespace sorv
