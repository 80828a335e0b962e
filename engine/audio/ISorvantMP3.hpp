#pragma once
// The MP3 component: decoding through libmpg123 when that library is present.

#include "engine/audio/Wave.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/ISorvantComponent.hpp"

namespace sorv {

class ISorvantMP3 : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    virtual bool isAvailable() const = 0;
    // Empty on any failure.
    virtual Wave decode(IReader& reader) = 0;
};

} // namespace sorv
