#pragma once
// The synthesiser's voices as the first of the three voice categories; the
// other two are not there. A voice fits an LCID when one of its languages
// is the LCID's language, or, when no voice has that, the same language
// without its region.

#include "platform/speech/VoiceCatalogue.hpp"

#include <memory>
#include <string>
#include <vector>

namespace sorv::platform::speech {

struct SynthesiserLanguage
{
    int priority = 0; // lower is preferred
    std::string name; // "en-us"
};

struct SynthesiserVoice
{
    std::string name; // the token
    std::vector<SynthesiserLanguage> languages;
};

std::shared_ptr<const VoiceCatalogue> MakeEspeakCatalogue(std::vector<SynthesiserVoice> voices);

} // namespace sorv::platform::speech
