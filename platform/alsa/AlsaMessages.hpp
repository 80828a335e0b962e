#pragma once
// ALSA writes its failures (no card, no sequencer, no configuration) to
// stderr. Every layer on ALSA reports them in its own words instead, so the
// library's handler is turned off once for the process, before the first
// call into it.

namespace sorv::platform::alsa {

void SilenceAlsa();

} // namespace sorv::platform::alsa
