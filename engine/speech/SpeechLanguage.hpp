#pragma once
// Which language a text is read in when the caller names none, and how a
// language is asked of the voice catalogue.

#include "engine/core/String.hpp"

#include <string>

namespace sorv {

inline constexpr uint32 JapaneseLcid = 1041;
inline constexpr uint32 EnglishUsLcid = 1033;

// The default language for a text with any character above 127, or with no
// ASCII letter at all; English (United States) otherwise.
uint32 ChooseLanguage(StringView text, uint32 defaultLanguage);

// "Language = " and the LCID in lowercase hexadecimal ("Language = 411").
std::string LanguageAttributes(uint32 lcid);

} // namespace sorv
