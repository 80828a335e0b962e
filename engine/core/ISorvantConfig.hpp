#pragma once
// The configuration component: the engine's registered settings, each with
// a default text and a validator that applies a value to the component that
// registered it, and the optional file "Engine/config.ini".

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/String.hpp"

#include <functional>

namespace sorv {

class INIReader;

// Parses a setting's text and applies it; false refuses the value.
using SettingValidator = std::function<bool(const String& value)>;

class ISorvantConfig : public ISorvantComponent
{
public:
    // Reads "Engine/config.ini" when it exists; no failure the caller sees.
    virtual void init() = 0;
    // The key's current value text; "" when the key is not registered.
    virtual String get(const String& key) const = 0;
    virtual bool setInt(const String& key, int32 value) = 0;
    virtual bool setDouble(const String& key, double value) = 0;
    virtual bool setBool(const String& key, bool value) = 0;
    // False, nothing changed, when the key is not registered or its
    // validator refuses the value.
    virtual bool set(const String& key, const String& value) = 0;
    // Registers the key once and hands the default to the validator.
    virtual void registerKey(const String& key, const String& defaultValue, SettingValidator validator) = 0;
    // "Engine/config.ini" as read at start, or an empty reader.
    virtual const INIReader& getINI() const = 0;
};

} // namespace sorv
