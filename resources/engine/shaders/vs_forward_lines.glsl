//! stage vertex
//! cbuffer vscbMesh0 0
//! input POSITION 0 0
//! input COLOR 0 1
#version 450 core
// Line segments given in world space with a colour per end.
struct ForwardLight
{
    vec3 position;
    uint type;
    vec4 diffuseColor;
    vec4 attenuation;
};

layout(std140) uniform vscbMesh0
{
    layout(row_major) mat4 g_viewProjectionMatrix;
    vec4 g_ambientColor;
    ForwardLight g_lights[4];
};

layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec4 inColor;

layout(location = 0) out vec4 vColor;

void main()
{
    gl_Position = vec4(inPosition.xyz, 1.0) * g_viewProjectionMatrix;
    vColor = vec4(pow(abs(inColor.rgb), vec3(2.2)), inColor.a);
}
