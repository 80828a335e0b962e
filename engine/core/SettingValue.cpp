/*
 * Reads setting texts and builds the validators that store them. A validator writes its field only
 * after the text has passed, so a refused text leaves the old value in place. The field is
 * captured by reference and must outlive the validator.
 */
#include "engine/core/SettingValue.hpp"

#include "engine/core/ParseBool.hpp"

namespace sorv {

namespace {

bool IsAsciiSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

bool ReadSettingInt(StringView text, int32& value)
{
    // ParseInt gives 0 both for "0" and for a text without digits; this scan tells the two apart
    // before it is called.
    std::size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i]))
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

SettingValidator UnsignedSettingInRange(uint32 min, uint32 max, int32& field)
{
    return [min, max, &field](const String& text)
    {
        int32 value = 0;
        if (!ReadSettingInt(text, value))
        {
            return false;
        }
        // -1 becomes 4294967295 here, so it fails any max below that.
        const uint32 unsignedValue = static_cast<uint32>(value);
        if (unsignedValue < min || unsignedValue > max)
        {
            return false;
        }
        field = value;
        return true;
    };
}

SettingValidator BoolSetting(bool& field)
{
    return [&field](const String& text)
    {
        const Optional<bool> value = ParseBool(text);
        if (!value.hasValue())
        {
            return false;
        }
        field = value.value();
        return true;
    };
}

} // namespace sorv
