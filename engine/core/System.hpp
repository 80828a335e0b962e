#pragma once
// The public functions of the system component.

#include "engine/core/Types.hpp"

namespace sorv::System {

// One engine frame: draws the engine's overlay, presents, counts the frame
// and polls the components. False means the application must end its loop.
// Application thread only.
bool Update();

// Asks the application's loop to end: the next System::Update returns false.
void Exit();

// Sleeps the calling thread; a negative time counts as 0.
void Sleep(int32 milliseconds);

} // namespace sorv::System
