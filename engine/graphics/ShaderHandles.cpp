#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/PixelShader.hpp"
#include "engine/graphics/ShaderSource.hpp"
#include "engine/graphics/VertexShader.hpp"

namespace sorv
{

namespace
{

// Null once the engine or its shader component is gone.
ISorvantShader* Shaders()
{
    return SorvantEngine::Instance() ? SorvantEngine::GetShader() : nullptr;
}

uint32 CreateFromFile(const FilePath& path, bool pixel, bool preload)
{
    ISorvantShader* shaders = Shaders();
    if (shaders == nullptr)
    {
        return 0;
    }
    ByteArray code = ReadShaderFile(path, pixel);
    if (!code.isOpened())
    {
        return 0;
    }
    return pixel ? shaders->createPS(code, preload) : shaders->createVS(code, preload);
}

} // namespace

void VertexShader::Handle::Release(uint32 id)
{
    if (ISorvantShader* shaders = Shaders())
    {
        shaders->releaseVS(id);
    }
}

VertexShader::VertexShader(const FilePath& path, bool preload) : m_handle(CreateFromFile(path, false, preload))
{
}

ByteArray VertexShader::bytecode() const
{
    ISorvantShader* shaders = Shaders();
    return shaders ? shaders->getVSBytecode(id()) : ByteArray();
}

void PixelShader::Handle::Release(uint32 id)
{
    if (ISorvantShader* shaders = Shaders())
    {
        shaders->releasePS(id);
    }
}

PixelShader::PixelShader(const FilePath& path, bool preload) : m_handle(CreateFromFile(path, true, preload))
{
}

ByteArray PixelShader::bytecode() const
{
    ISorvantShader* shaders = Shaders();
    return shaders ? shaders->getPSBytecode(id()) : ByteArray();
}

} // namespace sorv
