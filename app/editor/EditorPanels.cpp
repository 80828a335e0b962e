#include "app/editor/Editor.hpp"

namespace fumenta {

// Not built yet.
void Editor::buildPanels() {}

} // namespace fumenta
