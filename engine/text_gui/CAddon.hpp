#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the add-ons of the text and GUI subsystem.
// Until then its start succeeds and its per-frame calls do nothing.

#include "engine/text_gui/ISorvantAddon.hpp"

namespace sorv {

class CAddon : public ISorvantAddon
{
public:
    bool updateAll() override { return true; }
};

} // namespace sorv
