/*
 * Replaces the library's error handler with an empty function, exactly once, even when several
 * threads call in together.
 */
#include "platform/alsa/AlsaMessages.hpp"

#include <alsa/asoundlib.h>

#include <mutex>

namespace sorv::platform::alsa {

namespace {

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...)
{
}

} // namespace

void SilenceAlsa()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(IgnoreAlsaMessage); });
}

} // namespace sorv::platform::alsa
