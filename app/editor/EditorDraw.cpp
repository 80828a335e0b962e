#include "app/editor/Editor.hpp"

namespace fumenta {

// Not built yet.
void Editor::draw() const {}

} // namespace fumenta
