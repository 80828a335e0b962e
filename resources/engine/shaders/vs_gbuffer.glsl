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
// Instanced meshes into the G-buffer. Matrices are rows (row vectors):
// a point p becomes p x M.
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

layout(location = 0) out vec3 vNormal;
layout(location = 1) out vec3 vWorldPosition;
layout(location = 2) out vec4 vColor;
layout(location = 3) out vec2 vTexCoord;

void main()
{
    // Columns of this matrix are the instance's rows, so world * v is v x rows.
    const mat4 world = mat4(inMatrix0, inMatrix1, inMatrix2, inMatrix3);
    const vec4 worldPosition = world * vec4(inPosition.xyz, 1.0);
    gl_Position = worldPosition * g_viewProjectionMatrix;
    vNormal = mat3(world) * inNormal;
    vWorldPosition = worldPosition.xyz;
    vColor = inColor;
    vTexCoord = inTexCoord;
}
