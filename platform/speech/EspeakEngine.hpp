#pragma once
// The speech synthesiser on espeak-ng, opened by soname on the first
// start (its libraries are mapped only from then on) and started for
// synchronous output: samples come back through the sink, nothing is
// played by espeak itself. espeak keeps global state: it starts once per
// process and stays up, every engine shares it, and one speaks at a time.

#include "platform/speech/SpeechEngine.hpp"

#include <memory>
#include <string>

namespace sorv::platform::speech {

inline constexpr const char* EspeakLibraryName = "libespeak-ng.so.1";

// The library by the name (tests name one that is absent).
std::unique_ptr<SpeechEngine> CreateEspeakEngine(std::string soname = EspeakLibraryName);

} // namespace sorv::platform::speech
