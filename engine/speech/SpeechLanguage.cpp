/*
 * Picks a reading language from the characters alone and words an LCID for the voice search,
 * keeping no state.
 */
#include "engine/speech/SpeechLanguage.hpp"

#include <algorithm>
#include <charconv>

namespace sorv {

uint32 ChooseLanguage(StringView text, uint32 defaultLanguage)
{
    const bool beyondAscii = std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 127; });
    const bool hasLetter = std::any_of(text.begin(), text.end(),
                                       [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); });
    return beyondAscii || !hasLetter ? defaultLanguage : EnglishUsLcid;
}

std::string LanguageAttributes(uint32 lcid)
{
    // Eight hexadecimal digits hold any uint32, so the conversion cannot run out of room; 1033
    // becomes "409".
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, lcid, 16).ptr;
    return "Language = " + std::string(digits, end);
}

} // namespace sorv
