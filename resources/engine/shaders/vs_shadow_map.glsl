//! stage vertex
//! cbuffer vscbMesh0 0
//! input POSITION 0 0
//! input NORMAL 0 1
//! input TEXCOORD 0 2
//! input MATRIX 0 3
//! input MATRIX 1 4
//! input MATRIX 2 5
//! input MATRIX 3 6
//! input COLOR 0 7
#version 450 core
// Shadow casters as the shadow light sees them. The inputs are those of
// the G-buffer vertex shader, so one layout serves both.
layout(std140) uniform vscbMesh0
{
    layout(row_major) mat4 g_viewProjectionMatrix;
};

layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;
layout(location = 3) in vec4 inMatrix0;
layout(location = 4) in vec4 inMatrix1;
layout(location = 5) in vec4 inMatrix2;
layout(location = 6) in vec4 inMatrix3;
layout(location = 7) in vec4 inColor;

layout(location = 0) out vec4 vClipPosition;

void main()
{
    const mat4 world = mat4(inMatrix0, inMatrix1, inMatrix2, inMatrix3);
    const vec4 clipPosition = (world * vec4(inPosition.xyz, 1.0)) * g_viewProjectionMatrix;
    gl_Position = clipPosition;
    vClipPosition = clipPosition;
}
