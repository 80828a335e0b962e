//! stage pixel
//! cbuffer a 99999999999999999999
//! texture
