//! stage pixel
//! texture texture0 0 0
//! outputs 1
#version 450 core
// Linear colour encoded for the display.
uniform sampler2D texture0;

layout(location = 0) in vec2 vTexCoord;
layout(location = 0) out vec4 outColor;

void main()
{
    const vec4 color = texture(texture0, vTexCoord);
    outColor = vec4(pow(max(color.rgb, vec3(0.0)), vec3(0.454545)), color.a);
}
