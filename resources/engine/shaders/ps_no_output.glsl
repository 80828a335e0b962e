//! stage pixel
//! outputs 0
#version 450 core
// Writes no colour: stencil drawing, and depth-only passes such as the
// shadow map.
void main()
{
}
