//! stage vertex
#version 450 core
// One triangle over the whole target, from the vertex id alone.
layout(location = 0) out vec2 vTexCoord;
layout(location = 1) out vec4 vColor;

void main()
{
    const float u = float(gl_VertexID >> 1);
    const float v = float(gl_VertexID & 1);
    gl_Position = vec4(u * 4.0 - 1.0, v * 4.0 - 1.0, 0.0, 1.0);
    vTexCoord = vec2(u * 2.0, 1.0 - v * 2.0);
    vColor = vec4(1.0);
}
