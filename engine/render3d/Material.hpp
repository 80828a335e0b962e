#pragma once
// Material: the material of one model part, from an MTL library. Colours
// carry alpha 1; texture paths are full paths, empty where none is named.
// A part without a material keeps these defaults.

#include "engine/core/Color.hpp"
#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

struct Material
{
    // Ka, Kd, Ks, Kt and Ke.
    ColorF ambient{0.0, 0.0, 0.0, 1.0};
    ColorF diffuse{0.0, 0.0, 0.0, 1.0};
    ColorF specular{0.0, 0.0, 0.0, 1.0};
    ColorF transmittance{0.0, 0.0, 0.0, 1.0};
    ColorF emission{0.0, 0.0, 0.0, 1.0};
    // Ns.
    float shininess = 1.0f;
    // Ni, the index of refraction.
    float ior = 1.0f;
    // d, the opacity.
    float dissolve = 1.0f;
    // The illumination model number.
    int32 illum = 0;
    String name;
    // map_Ka, map_Kd, map_Ks and map_Ns.
    String ambientTexture;
    String diffuseTexture;
    String specularTexture;
    String shininessTexture;
};

} // namespace sorv
