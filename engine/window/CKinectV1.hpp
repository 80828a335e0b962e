#pragma once
// Scaffolding: no Kinect runtime here; the engine makes it to keep its component table whole.

#include "engine/window/ISorvantKinectV1.hpp"

namespace sorv {

class CKinectV1 : public ISorvantKinectV1
{
public:
    [[nodiscard]] bool init() override { return true; }
    void update() override {}
};

} // namespace sorv
