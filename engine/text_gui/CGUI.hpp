#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the text and GUI subsystem. Until then its
// start succeeds and its per-frame calls do nothing.

#include "engine/text_gui/ISorvantGUI.hpp"

namespace sorv {

class CGUI : public ISorvantGUI
{
public:
    bool init() override { return true; }
    void updateAll() override {}
    void drawAll() override {}
};

} // namespace sorv
