#pragma once
// The settings of one GUI. The default constructor takes the GUI default
// font, which exists once the engine has started.

#include "engine/core/Color.hpp"
#include "engine/core/Optional.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/gui/BoxEdges.hpp"
#include "engine/text/Font.hpp"

namespace sorv {

struct GUIAppearance
{
    GUIAppearance();

    // Between the border and the widgets; added as they are, negative included.
    BoxEdges padding{10, 10, 10, 10};
    Optional<Texture> backgroundTexture;
    Optional<Color> background{Color(242, 242, 242, 255)};
    // How backgroundTexture covers the rectangle, 0..6; absent acts as 6.
    Optional<int32> textureMode;
    // A fixed outer width; without it the width follows the widgets.
    Optional<int32> width;
    Optional<Color> frame{Color(90, 90, 90, 70)};
    Optional<ColorF> shadow{ColorF(0.0, 0.0, 0.0, 0.6)};
    // 0 or less draws square corners.
    double cornerRadius = 8.0;
    Font font;
    // GUIs are updated and drawn in ascending order of this key.
    int32 orderKey = 0;
    bool hasTitle = false;
    bool movable = true;
    // Handed to every widget; disabled widgets ignore input.
    bool enabled = true;
    bool shown = true;
    bool debugBoxes = false;
};

} // namespace sorv
