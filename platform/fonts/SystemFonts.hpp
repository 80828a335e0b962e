#pragma once
// The system's fonts through fontconfig, whose configuration is loaded on
// the first question.

#include "platform/fonts/FaceSource.hpp"

#include <optional>
#include <string>

typedef struct _FcConfig FcConfig;

namespace sorv::platform::fonts {

struct SystemFace
{
    FaceSource source;
    std::string family;
    bool bold = false;
    bool italic = false;
};

class SystemFonts
{
public:
    SystemFonts() = default;
    ~SystemFonts();
    SystemFonts(const SystemFonts&) = delete;
    SystemFonts& operator=(const SystemFonts&) = delete;

    // The match for the family, only when it carries that family.
    std::optional<SystemFace> family(const std::string& name, bool bold, bool italic);
    // The best face for Japanese text, else the best face of all.
    std::optional<SystemFace> japanese(bool bold, bool italic);
    std::optional<SystemFace> any(bool bold, bool italic);

private:
    FcConfig* config();
    std::optional<SystemFace> match(const std::string* family, const char* lang, bool bold, bool italic,
                                    bool familyMustMatch);

    FcConfig* m_config = nullptr;
    bool m_loaded = false;
};

} // namespace sorv::platform::fonts
