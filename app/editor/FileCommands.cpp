#include "app/editor/Editor.hpp"

namespace fumenta {

// Not built yet.
void Editor::newFile() {}
void Editor::openFile() {}
void Editor::saveFile() {}
void Editor::saveFileAs() {}
void Editor::openHeaderEditor() {}
void Editor::applyHeader() {}
void Editor::closeHeaderEditor() {}
void Editor::runSimulator() {}
bool Editor::mayQuit() { return true; }

} // namespace fumenta
