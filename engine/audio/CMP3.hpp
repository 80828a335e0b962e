#pragma once
// MP3 decoding through libmpg123.so.0, opened by soname at the engine's
// start. Without it isAvailable() is false and Wave::Load hands MP3 files
// to the media component.

#include "engine/audio/ISorvantMP3.hpp"
#include "platform/system/DynamicLibrary.hpp"

#include <memory>
#include <string>

namespace sorv {

class CMP3 : public ISorvantMP3
{
public:
    static constexpr const char* LibraryName = "libmpg123.so.0";

    // The library by the name (tests name one that is absent).
    explicit CMP3(std::string soname = LibraryName);
    ~CMP3() override;

    [[nodiscard]] bool init() override;
    bool isAvailable() const override { return m_available; }
    Wave decode(IReader& reader, SoundDamage* damage = nullptr) override;

    struct Functions;

private:
    std::string m_soname;
    platform::DynamicLibrary m_library;
    std::unique_ptr<Functions> m_functions;
    bool m_available = false;
};

} // namespace sorv
