#pragma once
// The settings of one widget. The default constructor takes the GUI default
// font, which exists once the engine has started.

#include "engine/core/Color.hpp"
#include "engine/core/Optional.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/gui/BoxEdges.hpp"
#include "engine/text/Font.hpp"

namespace sorv {

struct WidgetAppearance
{
    WidgetAppearance();

    // Negative values count as 0.
    BoxEdges padding{0, 0, 0, 0};
    // Used as they are, negative values included.
    BoxEdges margin{5, 5, 5, 5};
    // A GUIText's: 0 left, 1 right, 2 centre; absent acts as 0.
    Optional<int32> alignment;
    Optional<Texture> backgroundTexture;
    Optional<Color> background;
    Optional<Color> secondColor;
    Optional<int32> width;
    // Absent means opaque black.
    Optional<Color> textColor;
    Font font;
};

} // namespace sorv
