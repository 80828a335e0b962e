//! stage vertex
//! cbuffer vscbSprite 0
//! input POSITION 0 0
//! input TEXCOORD 0 1
//! input COLOR 0 2
#version 450 core
void main() {}
