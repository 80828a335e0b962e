#pragma once
// The text a speech request hands the synthesiser: SSML in UTF-8. Plain
// text is escaped, so its "<" and "&" are read aloud as characters, and
// each of its "_" is a pause of 200 ms. XML is read as the Speech API's
// markup (SpeechXml) and written again as the synthesiser's: each piece of
// text in one prosody, emphasis and spelling, flat, whatever the caller's
// nesting.

#include "engine/core/String.hpp"

#include <string>

namespace sorv {

std::string SpeechMarkup(const String& text, bool xml);

} // namespace sorv
