#pragma once

namespace sorv {

// How a writer opens its file: Trunc creates or empties it, Append opens
// (or creates) it and writes at its end. Replace writes a new file beside
// it that takes the old one's place only when the writer closes without an
// error, so a failed write leaves the old file as it was; use it for every
// file written for the user. Replace refuses at open a target that is not a
// regular file (a folder, a device, a FIFO) or that is marked read-only.
enum class OpenMode
{
    Trunc = 0,
    Append = 1,
    Replace = 2,
};

} // namespace sorv
