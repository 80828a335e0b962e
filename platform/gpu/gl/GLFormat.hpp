#pragma once
// How each format of the layer is stored, moved and read as a vertex
// attribute in OpenGL.

#include "platform/gpu/Format.hpp"

#include <epoxy/gl.h>

namespace sorv::platform::gpu::gl {

struct TextureFormat
{
    GLenum internalFormat = 0; // 0: not a texture format
    GLenum pixelFormat = 0;    // of client memory in uploads and read-backs
    GLenum pixelType = 0;
    bool alphaOnly = false; // stored in the red channel, read as alpha
};

struct AttributeFormat
{
    GLint size = 0; // components, or GL_BGRA; 0: not a vertex format
    GLenum type = 0;
    bool normalized = false;
    bool integer = false;
};

TextureFormat TextureFormatOf(Format format);
AttributeFormat AttributeFormatOf(Format format);
// GL_UNSIGNED_INT or GL_UNSIGNED_SHORT; 0 when not an index format.
GLenum IndexTypeOf(Format format);

} // namespace sorv::platform::gpu::gl
