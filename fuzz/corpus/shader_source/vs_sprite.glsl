//! stage vertex
//! cbuffer vscbSprite 0
//! input POSITION 0 0
//! input TEXCOORD 0 1
//! input COLOR 0 2
#version 450 core
// The 2D renderer's sprites: g_transform[0].xy and g_transform[1].xy are
// the axes, g_transform[0].zw the offset, g_transform[1].zw the clip z, w.
layout(std140) uniform vscbSprite
{
    vec4 g_transform[2];
};

layout(location = 0) in vec2 inPosition;
layout(location = 1) in vec2 inTexCoord;
layout(location = 2) in vec4 inColor;

layout(location = 0) out vec2 vTexCoord;
layout(location = 1) out vec4 vColor;

void main()
{
    const vec2 position = inPosition.x * g_transform[0].xy + inPosition.y * g_transform[1].xy + g_transform[0].zw;
    gl_Position = vec4(position, g_transform[1].zw);
    vTexCoord = inTexCoord;
    vColor = inColor;
}
