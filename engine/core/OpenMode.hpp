#pragma once

namespace sorv {

// How a writer opens its file: Trunc creates or empties it, Append opens
// (or creates) it and writes at its end.
enum class OpenMode
{
    Trunc = 0,
    Append = 1,
};

} // namespace sorv
