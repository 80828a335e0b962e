#pragma once
// The text a speech request hands the synthesiser: SSML in UTF-8, with
// every "_" of the text a pause of 200 ms. Plain text is escaped first, so
// its "<" and "&" are read aloud as characters; XML is passed as it stands,
// and only its character data has its "_" turned into pauses (tag names,
// attributes, comments, CDATA and processing instructions keep theirs).

#include "engine/core/String.hpp"

#include <string>

namespace sorv {

inline constexpr StringView SpeechPause = u"<break time=\"200ms\"/>";

std::string SpeechMarkup(const String& text, bool xml);

} // namespace sorv
