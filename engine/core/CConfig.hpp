#pragma once
// The configuration component: registered settings with their validators,
// and "Engine/config.ini", which some components read directly.

#include "engine/core/INIReader.hpp"
#include "engine/core/ISorvantConfig.hpp"

#include <unordered_map>

namespace sorv {

class CConfig : public ISorvantConfig
{
public:
    void init() override;
    String get(const String& key) const override;
    bool setInt(const String& key, int32 value) override;
    bool setDouble(const String& key, double value) override;
    bool setBool(const String& key, bool value) override;
    bool set(const String& key, const String& value) override;
    void registerKey(const String& key, const String& defaultValue, SettingValidator validator) override;
    const INIReader& getINI() const override { return m_ini; }

private:
    struct Setting
    {
        String value;
        SettingValidator validator;
    };

    // Keys compare exactly: case matters.
    std::unordered_map<String, Setting> m_settings;
    INIReader m_ini;
};

} // namespace sorv
