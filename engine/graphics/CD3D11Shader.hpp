#pragma once
// The shader component on the graphics layer: GL shaders (OpenGL 4.5 through
// platform/gpu). Compiled code (the shader container, our GLSL packed at
// build time) loads as it is; HLSL source files are compiled by the shader
// translator program (HlslCompiler.hpp) into that container.

#include "engine/graphics/HlslCompiler.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/ShaderTable.hpp"

#include <vector>

namespace sorv {

class CD3D11Shader : public ISorvantShader
{
public:
    static constexpr uint32 BuiltinVertexShaders = 8;
    static constexpr uint32 BuiltinPixelShaders = 27;
    // Built-in vertex shader n is resource "/64700" + n, pixel shader n "/64800" + n.
    static constexpr uint32 FirstBuiltinVertexShader = 64700;
    static constexpr uint32 FirstBuiltinPixelShader = 64800;

    // translatorPath: the shader translator program to compile with.
    explicit CD3D11Shader(std::string translatorPath = platform::gpu::DefaultShaderTranslatorPath());
    ~CD3D11Shader() override;

    [[nodiscard]] bool init() override;
    [[nodiscard]] bool compileShader(const FilePath& path, ByteArray& output, bool pixel, const String& entryPoint,
                                     uint32 flags) override;
    [[nodiscard]] uint32 createVS(IReader& reader, bool preload) override;
    [[nodiscard]] uint32 createPS(IReader& reader, bool preload) override;
    [[nodiscard]] uint32 createVSFromFile(const FilePath& path, IReader& reader, bool preload) override;
    [[nodiscard]] uint32 createPSFromFile(const FilePath& path, IReader& reader, bool preload) override;
    void releaseVS(uint32 id) override;
    void releasePS(uint32 id) override;
    ByteArray getVSBytecode(uint32 id) override;
    ByteArray getPSBytecode(uint32 id) override;
    VertexShader getBuiltinVS(uint32 index) override;
    PixelShader getBuiltinPS(uint32 index) override;
    void setVS(uint32 id) override;
    void setPS(uint32 id) override;
    void setBuiltinVS(uint32 index) override;
    void setBuiltinPS(uint32 index) override;
    void setConstantBuffer(uint32 stage, uint32 slot, const ConstantBufferBase& buffer) override;
    [[nodiscard]] bool varyingsMeet(uint32 vertexShader, uint32 pixelShader) override;

    const HlslCompiler& compiler() const { return m_compiler; }

private:
    HlslCompiler m_compiler;
    D3D11Device* m_device = nullptr;
    ShaderTable<VertexShaderStage> m_vertexShaders;
    ShaderTable<PixelShaderStage> m_pixelShaders;
    std::vector<VertexShader> m_builtinVertexShaders;
    std::vector<PixelShader> m_builtinPixelShaders;
};

} // namespace sorv
