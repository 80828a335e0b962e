#pragma once
// Scaffolding: no Kinect runtime here; the engine makes it to keep its component table whole.

#include "engine/window/ISorvantKinectV2.hpp"

namespace sorv {

class CKinectV2 : public ISorvantKinectV2
{
public:
    [[nodiscard]] bool init() override { return true; }
    void update() override {}
};

} // namespace sorv
