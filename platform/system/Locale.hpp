#pragma once
// The process locale: text in UTF-8, numbers always in the "C" form.

namespace sorv::platform {

// Sets LC_CTYPE to a UTF-8 locale when one is installed (the environment's,
// else C.UTF-8, ja_JP.UTF-8 or en_US.UTF-8) and LC_NUMERIC to "C". Without
// any UTF-8 locale LC_CTYPE stays as it was. Returns the LC_CTYPE in force.
const char* UseUTF8TextLocale();

} // namespace sorv::platform
