//! stage vertex
//! cbuffer vscbLightAccumulation 0
#version 450 core
// The full-screen triangle of the lighting pass, with the ray from the eye
// through each pixel in world space.
layout(std140) uniform vscbLightAccumulation
{
    layout(row_major) mat4 g_viewMatrix;
    float g_tanHalfFOV;
    float g_viewAspect;
};

layout(location = 0) out vec2 vTexCoord;
layout(location = 1) out vec3 vRay;

void main()
{
    const float u = float(gl_VertexID >> 1);
    const float v = float(gl_VertexID & 1);
    const vec2 clip = vec2(u * 4.0 - 1.0, v * 4.0 - 1.0);
    gl_Position = vec4(clip, 0.0, 1.0);
    vTexCoord = vec2(u * 2.0, 1.0 - v * 2.0);
    const vec3 viewRay = vec3(clip.x * g_tanHalfFOV * g_viewAspect, clip.y * g_tanHalfFOV, 1.0);
    // Component i is row i of the view matrix dotted with (ray, 1): the
    // view rotation undone.
    vRay = (g_viewMatrix * vec4(viewRay, 1.0)).xyz;
}
