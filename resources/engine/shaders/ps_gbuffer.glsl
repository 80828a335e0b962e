//! stage pixel
//! cbuffer pscbMesh0 0
//! texture texture0 0 0
//! outputs 3
#version 450 core
// The G-buffer: colour, distance from the camera, world normal. TEXTURED 1
// multiplies the colour by the texture and discards texels of alpha below
// 0.5.
layout(std140) uniform pscbMesh0
{
    vec4 cameraPosition;
};

#if TEXTURED
uniform sampler2D texture0;
#endif

layout(location = 0) in vec3 vNormal;
layout(location = 1) in vec3 vWorldPosition;
layout(location = 2) in vec4 vColor;
layout(location = 3) in vec2 vTexCoord;

layout(location = 0) out vec4 outColor;
layout(location = 1) out float outDistance;
layout(location = 2) out vec4 outNormal;

void main()
{
    vec4 color = vColor;
#if TEXTURED
    const vec4 texel = texture(texture0, vTexCoord);
    if (texel.a < 0.5)
    {
        discard;
    }
    color *= texel;
#endif
    outColor = color;
    outDistance = distance(cameraPosition.xyz, vWorldPosition);
    outNormal = vec4(normalize(vNormal), 1.0);
}
