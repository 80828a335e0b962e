#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the text and GUI subsystem. Until then its
// start succeeds and its per-frame calls do nothing.

#include "engine/text_gui/ISorvantFont.hpp"

namespace sorv {

class CFont : public ISorvantFont
{
public:
    bool init() override { return true; }
};

} // namespace sorv
