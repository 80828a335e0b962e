//! stage vertex
//! input POSITION 0 0
//! input POSITION 0 1
#version 450 core
void main() {}
