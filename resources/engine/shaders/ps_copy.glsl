//! stage pixel
//! texture texture0 0 0
//! outputs 1
#version 450 core
// A full-screen copy; LINEAR 1 also makes the colour linear.
uniform sampler2D texture0;

layout(location = 0) in vec2 vTexCoord;
layout(location = 0) out vec4 outColor;

void main()
{
    vec3 color = texture(texture0, vTexCoord).rgb;
#if LINEAR
    color = pow(max(color, vec3(0.0)), vec3(2.2));
#endif
    outColor = vec4(color, 1.0);
}
