#pragma once
// Windows language identifiers (LCIDs) and the synthesiser's language
// names.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sorv::platform::speech {

// "ja" for 1041, "en-us" for 1033, ...; empty for an LCID without a voice
// language here.
std::optional<std::string_view> LanguageOfLcid(std::uint32_t lcid);

// The LCID that "Language = 411" asks for; empty when the text asks for
// none.
std::optional<std::uint32_t> LcidOfAttributes(std::string_view attributes);

} // namespace sorv::platform::speech
