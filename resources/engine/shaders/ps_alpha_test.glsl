//! stage pixel
//! texture texture0 0 0
//! outputs 0
#version 450 core
// Stencil drawing through a texture: only texels of alpha 0.5 or more count.
uniform sampler2D texture0;

layout(location = 0) in vec2 vTexCoord;

void main()
{
    if (texture(texture0, vTexCoord).a < 0.5)
    {
        discard;
    }
}
