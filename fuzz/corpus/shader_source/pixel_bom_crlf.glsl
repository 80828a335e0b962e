//! stage pixel
//! outputs 1
#version 450 core
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(1.0); }
