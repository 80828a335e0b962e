//! stage pixel
//! texture texture0 0 0
//! outputs 1
#version 450 core
uniform sampler2D texture0;

layout(location = 0) in vec2 vTexCoord;
layout(location = 1) in vec4 vColor;
layout(location = 0) out vec4 outColor;

void main()
{
    outColor = texture(texture0, vTexCoord) * vColor;
}
