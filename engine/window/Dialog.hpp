#pragma once
// The open and save dialogs for the application: shown on the UI thread
// while the calling thread waits for the path.

#include "engine/core/Array.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/Optional.hpp"
#include "engine/window/FileFilter.hpp"

namespace sorv::Dialog {

// No filter shows no dialog and gives no path. The window is shown first,
// so that a dialog before the first frame has its owner on screen. The path
// is absolute; an empty initial folder leaves the choice to the dialog.
Optional<FilePath> ChooseOpenPath(const Array<FileFilter>& filters, const String& title = String(),
                                  const String& initialFolder = String());
Optional<FilePath> ChooseSavePath(const Array<FileFilter>& filters, const String& title = String(),
                                  const String& initialFolder = String());

} // namespace sorv::Dialog
