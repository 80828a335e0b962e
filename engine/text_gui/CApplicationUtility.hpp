#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the print overlay of the text and GUI
// subsystem. Until then its start succeeds and its per-frame calls do
// nothing.

#include "engine/text_gui/ISorvantApplicationUtility.hpp"

namespace sorv {

class CApplicationUtility : public ISorvantApplicationUtility
{
public:
    void draw() override {}
};

} // namespace sorv
