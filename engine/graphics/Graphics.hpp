#pragma once
// The graphics component's public functions (application thread).

namespace sorv::Graphics {

// Presents with vertical sync (sync interval 1) or without (0).
void SetVerticalSync(bool enabled);

} // namespace sorv::Graphics
