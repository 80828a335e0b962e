#pragma once
// The installed voices, asked as the system's token categories are: by a
// category and the attributes a voice must carry ("Language = 411" asks for
// LCID 0x411 written in hexadecimal). A voice is named by its token.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorv::platform::speech {

// The three categories, in the order they are asked.
inline constexpr std::string_view DesktopVoices = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices";
inline constexpr std::string_view ServerVoices =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech Server\\v11.0\\Voices";
inline constexpr std::string_view OneCoreVoices = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices";

class VoiceCatalogue
{
public:
    VoiceCatalogue() = default;
    virtual ~VoiceCatalogue() = default;
    VoiceCatalogue(const VoiceCatalogue&) = delete;
    VoiceCatalogue& operator=(const VoiceCatalogue&) = delete;

    // The tokens of the voices that carry the attributes, best first;
    // empty when the category cannot be opened.
    virtual std::optional<std::vector<std::string>> enumerate(std::string_view category,
                                                              std::string_view attributes) const = 0;
};

} // namespace sorv::platform::speech
