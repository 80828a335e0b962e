#pragma once
// The application's entry, run once on the application thread after the
// engine has started.

namespace fumenta {

void Main();

} // namespace fumenta
