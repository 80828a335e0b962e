#include "app/editor/Editor.hpp"

namespace fumenta {

// Not built yet.
void Editor::onZoomChanged() {}
void Editor::addMeasure() {}
void Editor::removeMeasure() {}
void Editor::setRhythm() {}
void Editor::removeRhythm() {}
void Editor::channelUp() {}
void Editor::channelDown() {}
void Editor::divisionUp() {}
void Editor::divisionDown() {}

} // namespace fumenta
