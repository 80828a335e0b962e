/*
 * Connects the shared shader handles to the engine's shader component for both stages. Each
 * operation looks the component up anew and picks the vertex or pixel call from the template
 * argument, so handles may outlive the engine: creation then yields id 0, release does nothing and
 * bytecode comes back empty.
 */
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/ShaderHandle.hpp"
#include "engine/graphics/ShaderSource.hpp"

namespace sorv {

namespace {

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
    // Unreadable code never reaches the component; id 0 makes the handle the null shader.
    if (!code.isOpened())
    {
        return 0;
    }
    return pixel ? shaders->createPSFromFile(path, code, preload) : shaders->createVSFromFile(path, code, preload);
}

} // namespace

template <ShaderKind Kind> void ShaderHandle<Kind>::Handle::Release(uint32 id)
{
    if (ISorvantShader* shaders = Shaders())
    {
        Kind == ShaderKind::Pixel ? shaders->releasePS(id) : shaders->releaseVS(id);
    }
}

template <ShaderKind Kind>
ShaderHandle<Kind>::ShaderHandle(const FilePath& path, bool preload)
    : m_handle(CreateFromFile(path, Kind == ShaderKind::Pixel, preload))
{
}

template <ShaderKind Kind> ByteArray ShaderHandle<Kind>::bytecode() const
{
    ISorvantShader* shaders = Shaders();
    if (shaders == nullptr)
    {
        return ByteArray();
    }
    return Kind == ShaderKind::Pixel ? shaders->getPSBytecode(id()) : shaders->getVSBytecode(id());
}

// The member definitions are visible only here and the header declares these instantiations
// extern, so another ShaderKind needs its own line or its users will not link.
template class ShaderHandle<ShaderKind::Vertex>;
template class ShaderHandle<ShaderKind::Pixel>;

} // namespace sorv
