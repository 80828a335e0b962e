#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component comes with the asset registry of the text and GUI
// subsystem. Until then its start succeeds and its per-frame calls do
// nothing.

#include "engine/text_gui/ISorvantAsset.hpp"

namespace sorv {

class CAsset : public ISorvantAsset
{
public:
    void updateAll() override {}
};

} // namespace sorv
