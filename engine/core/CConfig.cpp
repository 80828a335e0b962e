/*
 * Holds settings by key, each with its current text and a validator. A key must go through
 * registerKey first: before that, set refuses it and get answers an empty string. The typed
 * setters turn their value into text and hand it to set, so validators see text alone.
 */
#include "engine/core/CConfig.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/Format.hpp"

namespace sorv {

void CConfig::init()
{
    // Registered settings are not looked up in the file: they come only
    // from their defaults and set.
    const FilePath path = u"Engine/config.ini";
    if (FileSystem::Exists(path))
    {
        m_ini = INIReader(path, false);
    }
}

String CConfig::get(const String& key) const
{
    const auto found = m_settings.find(key);
    return found == m_settings.end() ? String() : found->second.value;
}

bool CConfig::setInt(const String& key, int32 value)
{
    return set(key, Format(value));
}

bool CConfig::setDouble(const String& key, double value)
{
    return set(key, ToString(value, 3));
}

bool CConfig::setBool(const String& key, bool value)
{
    return set(key, value ? u"true" : u"false");
}

bool CConfig::set(const String& key, const String& value)
{
    const auto found = m_settings.find(key);
    if (found == m_settings.end())
    {
        return false;
    }
    Setting& setting = found->second;
    // The validator runs before the store, so a refused value leaves the old one in place.
    if (setting.validator && !setting.validator(value))
    {
        return false;
    }
    setting.value = value;
    return true;
}

void CConfig::registerKey(const String& key, const String& defaultValue, SettingValidator validator)
{
    const auto [entry, inserted] = m_settings.try_emplace(key, Setting{defaultValue, validator});
    // The first registration wins: a repeat keeps the current value and does not call its
    // validator.
    if (!inserted)
    {
        return;
    }
    // This is how the registering component receives its default.
    if (validator)
    {
        validator(defaultValue);
    }
}

} // namespace sorv
