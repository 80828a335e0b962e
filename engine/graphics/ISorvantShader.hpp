#pragma once
// The shader component: every vertex and pixel shader under ids of its two
// handle managers (id 0 the null shader), the 35 built-in shaders, binding
// with repeats skipped, and constant buffers bound to a stage. Application
// thread, apart from init.

#include "engine/core/ByteArray.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/graphics/PixelShader.hpp"
#include "engine/graphics/VertexShader.hpp"

namespace sorv {

class ConstantBufferBase;

class ISorvantShader : public ISorvantComponent
{
public:
    // Loads the built-in shaders; always true.
    [[nodiscard]] virtual bool init() = 0;
    // Compiles a source file for the entry point; false (logged) when it
    // cannot be compiled.
    [[nodiscard]] virtual bool compileShader(const FilePath& path, ByteArray& output, bool pixel,
                                             const String& entryPoint, uint32 flags) = 0;
    // The new id of a shader of the reader's bytecode, or 0 (logged).
    [[nodiscard]] virtual uint32 createVS(IReader& reader, bool preload) = 0;
    [[nodiscard]] virtual uint32 createPS(IReader& reader, bool preload) = 0;
    // The same for bytecode read from the file, which failure lines name.
    [[nodiscard]] virtual uint32 createVSFromFile(const FilePath& path, IReader& reader, bool preload) = 0;
    [[nodiscard]] virtual uint32 createPSFromFile(const FilePath& path, IReader& reader, bool preload) = 0;
    // Id 0 is ignored; every other release is reported to the profiler.
    virtual void releaseVS(uint32 id) = 0;
    virtual void releasePS(uint32 id) = 0;
    virtual ByteArray getVSBytecode(uint32 id) = 0;
    virtual ByteArray getPSBytecode(uint32 id) = 0;
    // Vertex shaders 0-7, pixel shaders 0-26; the null shader for others
    // and for a built-in that could not be made.
    virtual VertexShader getBuiltinVS(uint32 index) = 0;
    virtual PixelShader getBuiltinPS(uint32 index) = 0;
    // Skipped when the id is the one bound last on the stage.
    virtual void setVS(uint32 id) = 0;
    virtual void setPS(uint32 id) = 0;
    virtual void setBuiltinVS(uint32 index) = 0;
    virtual void setBuiltinPS(uint32 index) = 0;
    // Stage 0 the vertex stage, any other the pixel stage; binds every time.
    virtual void setConstantBuffer(uint32 stage, uint32 slot, const ConstantBufferBase& buffer) = 0;
    // False when the pixel shader reads a varying the vertex shader does
    // not write where and as it reads it (platform/gpu/ShaderCode.hpp);
    // true when the pair meets or it cannot be told (a shader without an
    // object, or whose code states no varyings).
    [[nodiscard]] virtual bool varyingsMeet(uint32 vertexShader, uint32 pixelShader) = 0;
};

} // namespace sorv
