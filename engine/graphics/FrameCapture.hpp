#pragma once
// The capture front ends: screenshots of the next presented frame, saved
// under the start-up directory.
//
// Not built yet: StartRecording and StopRecording (screen recording needs
// the video writer).

#include "engine/core/DateTime.hpp"
#include "engine/core/FilePath.hpp"

namespace sorv::FrameCapture {

// Asks for a screenshot at the default path; an empty path also means it.
void SaveScreenshot();
void SaveScreenshot(const FilePath& path);

// The start-up directory, "Screenshot/", the time as
// "yyyyMMdd-HHmmss-SSS", and the extension (".png").
FilePath DefaultPath(const DateTime& time, StringView extension);

} // namespace sorv::FrameCapture
