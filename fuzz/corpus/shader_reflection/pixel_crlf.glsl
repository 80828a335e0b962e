//! stage pixel
//! texture texture0 0 0
//! outputs 1
#version 450 core
