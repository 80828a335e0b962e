#pragma once
// The capture front ends: screenshots of the next presented frame and
// screen recordings of every presented frame, saved under the start-up
// directory.

#include "engine/core/DateTime.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/Size.hpp"

namespace sorv::FrameCapture {

// Asks for a screenshot at the default path; an empty path also means it.
void SaveScreenshot();
void SaveScreenshot(const FilePath& path);

// Starts a recording at the default path (".mp4"), or at path unless it is
// empty; false while one runs, for a side below 1, or when the file cannot
// be opened.
bool StartRecording(const Size& size);
bool StartRecording(const FilePath& path, const Size& size);
// Closes a running recording.
void StopRecording();

// The start-up directory, "Screenshot/", the time as
// "yyyyMMdd-HHmmss-SSS", and the extension (".png", ".mp4").
FilePath DefaultPath(const DateTime& time, StringView extension);

} // namespace sorv::FrameCapture
