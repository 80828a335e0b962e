#include "engine/core/SettingValue.hpp"

namespace sorv {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

} // namespace

bool ReadSettingInt(StringView text, int32& value)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
    {
        ++i;
    }
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    {
        ++i;
    }
    // Every prefix ParseInt accepts ("0x", "0") starts with a digit, so a
    // digit here is exactly "some digit was read".
    if (i == text.size() || text[i] < u'0' || text[i] > u'9')
    {
        return false;
    }
    value = ParseInt(text);
    return true;
}

} // namespace sorv
