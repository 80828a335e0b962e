#pragma once
// The MP3 component: decoding through libmpg123 when that library is present.

#include "engine/audio/SoundDamage.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantMP3 : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    virtual bool isAvailable() const = 0;
    // Empty on any failure. A decode that breaks off keeps what came, and
    // damage (when given) says so.
    virtual Wave decode(IReader& reader, SoundDamage* damage = nullptr) = 0;
};

} // namespace sorv
