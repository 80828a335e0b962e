//! stage pixel
//! cbuffer pscbFinalize 0
//! texture textureAlbedo 0 0
//! texture textureLightAccumulation 1 1
//! outputs 1
#version 450 core
// Colour times light, blended towards the fog colour; the square root of
// the luma goes in alpha for the anti-aliasing pass. Where nothing was
// drawn (albedo alpha 0) the target keeps its background.
layout(std140) uniform pscbFinalize
{
    vec4 fogColor;
};

uniform sampler2D textureAlbedo;
uniform sampler2D textureLightAccumulation;

layout(location = 0) in vec2 vTexCoord;
layout(location = 0) out vec4 outColor;

void main()
{
    const vec4 albedo = texture(textureAlbedo, vTexCoord);
    if (albedo.a == 0.0)
    {
        discard;
    }
    const vec4 light = texture(textureLightAccumulation, vTexCoord);
    vec3 color = light.rgb * albedo.rgb;
    color = fogColor.rgb + light.a * (color - fogColor.rgb);
    outColor = vec4(color, sqrt(dot(color, vec3(0.299, 0.587, 0.114))));
}
