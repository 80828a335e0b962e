#include "app/editor/Editor.hpp"

namespace fumenta {

// Not built yet.
void Editor::loadSong() {}
void Editor::playMusic() {}
void Editor::pauseMusic() {}
void Editor::togglePlayback() {}
void Editor::updateTransport() {}
void Editor::playHitSounds() {}
void Editor::seekMusic(double) {}

} // namespace fumenta
