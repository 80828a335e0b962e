#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the sensors of the window subsystem. Until
// then its start succeeds and its per-frame calls do nothing.

#include "engine/window/ISorvantKinectV1.hpp"

namespace sorv {

class CKinectV1 : public ISorvantKinectV1
{
public:
    [[nodiscard]] bool init() override { return true; }
    void update() override {}
};

} // namespace sorv
