#include "app/editor/Main.hpp"

#include "engine/core/System.hpp"

namespace fumenta {

// Interim: the chart editor and its frame loop come with the editor. Until
// then Main runs one engine frame and returns, which shuts the engine down.
void Main() { sorv::System::Update(); }

} // namespace fumenta
