//! stage pixel
//! cbuffer pscbMesh0 0
//! texture texture0 0 0
//! outputs 1
#version 450 core
// Forward colour with fog by g_fogType; TEXTURED 1 multiplies the colour by
// the texture.
layout(std140) uniform pscbMesh0
{
    vec3 g_cameraPosition;
    int g_fogType;
    vec4 g_fogParam;
    vec4 g_fogColor;
};

#if TEXTURED
uniform sampler2D texture0;
#endif

layout(location = 0) in vec3 vWorldPosition;
layout(location = 1) in vec4 vColor;
layout(location = 2) in vec2 vTexCoord;
layout(location = 0) out vec4 outColor;

float FogVisibility(float d)
{
    switch (g_fogType)
    {
    case 0:
        return 1.0;
    case 1:
        return clamp(g_fogParam.x - g_fogParam.y * d, 0.0, 1.0);
    case 2:
        return exp(-g_fogParam.x * d);
    case 4:
    {
        const float h = vWorldPosition.y - g_cameraPosition.y;
        // At the eye's height the quotient is 0 / 0; its limit stands there.
        const float column = abs(h) > 1e-6 ? (1.0 - exp(-g_fogParam.x * d * h)) / h : g_fogParam.x * d;
        return 1.0 - clamp(g_fogParam.y * exp(-g_fogParam.x * g_cameraPosition.y) * column, 0.0, 1.0);
    }
    default:
    {
        const float density = g_fogParam.x * d;
        return exp(-density * density);
    }
    }
}

void main()
{
    vec4 color = vColor;
#if TEXTURED
    color *= texture(texture0, vTexCoord);
#endif
    const float visibility = FogVisibility(distance(g_cameraPosition, vWorldPosition));
    outColor = vec4(g_fogColor.rgb + visibility * (color.rgb - g_fogColor.rgb), color.a);
}
