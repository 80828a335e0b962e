#pragma once
// The system's speech rate and volume in the synthesiser's units.

namespace sorv::platform::speech {

// -10..10 spans a third to three times the normal 175 words a minute,
// within the 80..450 the synthesiser takes.
int WordsPerMinute(int rate);
// 0..100 is the synthesiser's volume as it stands (100 is normal).
int SynthesiserVolume(int volume);

} // namespace sorv::platform::speech
