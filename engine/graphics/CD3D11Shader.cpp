/*
 * Holds vertex and pixel shaders in two tables and binds them by id, with the built-in ones
 * addressed by a small index on top. The create calls put a shader into its table, the set calls
 * bind it on the device, and compileShader hands source files to the compiler. init has to run
 * first, since it gives both tables the device and fills the built-in lists.
 */
#include "engine/graphics/CD3D11Shader.hpp"

#include "engine/core/INIReader.hpp"
#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ConstantBufferBase.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"

namespace sorv {

namespace gpu = platform::gpu;

namespace {

using E = SorvantEngine;

// The profiler may be absent, and the release then goes uncounted.
void ReportRelease()
{
    if (ISorvantProfiler* profiler = E::GetProfiler())
    {
        profiler->reportAssetRelease();
    }
}

// The number 64705 gives "/64705".
FilePath ResourcePath(uint32 number)
{
    return u"/" + Format(number);
}

} // namespace

CD3D11Shader::CD3D11Shader(std::string translatorPath) : m_compiler(std::move(translatorPath))
{
}

// The tables are emptied while the built-in handles still exist. Those vectors are declared after
// the tables, so they are destroyed next and the tables themselves later.
CD3D11Shader::~CD3D11Shader()
{
    m_vertexShaders.clear();
    m_pixelShaders.clear();
}

bool CD3D11Shader::init()
{
    // Only borrowed: the graphics component owns the device, and its own init calls this one after
    // creating it.
    m_device = &E::GetGraphics()->getDevice();
    m_vertexShaders.init(*m_device);
    m_pixelShaders.init(*m_device);
    // The translator is only looked for here: it starts at the first compile.
    m_compiler.init();
    // A missing setting means no preloading.
    const Optional<bool> preloadSetting = E::GetConfig()->getINI().getOptional<bool>(u"D3D11.bPreloadShader");
    const bool preload = preloadSetting.hasValue() && preloadSetting.value();
    // The position in the list is the built-in index, so the loop order must match the resource
    // numbers: vertex shaders take 64700 to 64707, pixel shaders 64800 to 64826.
    for (uint32 n = 0; n < BuiltinVertexShaders; ++n)
    {
        m_builtinVertexShaders.emplace_back(ResourcePath(FirstBuiltinVertexShader + n), preload);
    }
    for (uint32 n = 0; n < BuiltinPixelShaders; ++n)
    {
        m_builtinPixelShaders.emplace_back(ResourcePath(FirstBuiltinPixelShader + n), preload);
    }
    m_vertexShaders.addNull();
    m_pixelShaders.addNull();
    // Both stages start with no shader bound.
    if (gpu::DeviceContext* context = m_device->getContext())
    {
        context->vsSetShader(nullptr);
        context->psSetShader(nullptr);
    }
    return true;
}

bool CD3D11Shader::compileShader(const FilePath& path, ByteArray& output, bool pixel, const String& entryPoint,
                                 uint32 flags)
{
    return m_compiler.compile(path, output, pixel, entryPoint, flags);
}

uint32 CD3D11Shader::createVS(IReader& reader, bool preload)
{
    return m_vertexShaders.create(reader, preload);
}

uint32 CD3D11Shader::createPS(IReader& reader, bool preload)
{
    return m_pixelShaders.create(reader, preload);
}

// Uses the same table as createVS, so ids from both calls share one number range and releaseVS
// takes either.
uint32 CD3D11Shader::createVSFromFile(const FilePath& path, IReader& reader, bool preload)
{
    return m_vertexShaders.create(reader, preload, path);
}

uint32 CD3D11Shader::createPSFromFile(const FilePath& path, IReader& reader, bool preload)
{
    return m_pixelShaders.create(reader, preload, path);
}

void CD3D11Shader::releaseVS(uint32 id)
{
    // Id 0 stands for no shader, so it is neither erased nor reported.
    if (id != 0)
    {
        m_vertexShaders.erase(id);
        ReportRelease();
    }
}

void CD3D11Shader::releasePS(uint32 id)
{
    if (id != 0)
    {
        m_pixelShaders.erase(id);
        ReportRelease();
    }
}

ByteArray CD3D11Shader::getVSBytecode(uint32 id)
{
    return m_vertexShaders.bytecode(id);
}

ByteArray CD3D11Shader::getPSBytecode(uint32 id)
{
    return m_pixelShaders.bytecode(id);
}

VertexShader CD3D11Shader::getBuiltinVS(uint32 index)
{
    // An index past the end gives a default-constructed shader, and before init that holds for
    // each index because the list is empty.
    return index < m_builtinVertexShaders.size() ? m_builtinVertexShaders[index] : VertexShader();
}

PixelShader CD3D11Shader::getBuiltinPS(uint32 index)
{
    return index < m_builtinPixelShaders.size() ? m_builtinPixelShaders[index] : PixelShader();
}

void CD3D11Shader::setVS(uint32 id)
{
    m_vertexShaders.bind(id);
}

void CD3D11Shader::setPS(uint32 id)
{
    m_pixelShaders.bind(id);
}

void CD3D11Shader::setBuiltinVS(uint32 index)
{
    // Vertex indices run from 0 to 7, so 8 falls back to id 0 instead of reading past the list.
    setVS(index < m_builtinVertexShaders.size() ? m_builtinVertexShaders[index].id() : 0);
}

void CD3D11Shader::setBuiltinPS(uint32 index)
{
    setPS(index < m_builtinPixelShaders.size() ? m_builtinPixelShaders[index].id() : 0);
}

void CD3D11Shader::setConstantBuffer(uint32 stage, uint32 slot, const ConstantBufferBase& buffer)
{
    gpu::DeviceContext* context = m_device ? m_device->getContext() : nullptr;
    // A buffer whose size was never set binds nothing: the slot is emptied,
    // so no earlier buffer is read in its place.
    const std::shared_ptr<gpu::Buffer> gpuBuffer = buffer.getBuffer();
    if (context == nullptr)
    {
        return;
    }
    // Stage 0 is the vertex stage; any other number goes to the pixel stage.
    if (stage == 0)
    {
        context->vsSetConstantBuffers(slot, std::array{gpuBuffer});
    }
    else
    {
        context->psSetConstantBuffers(slot, std::array{gpuBuffer});
    }
}

bool CD3D11Shader::varyingsMeet(uint32 vertexShader, uint32 pixelShader)
{
    const auto vertex = m_vertexShaders.object(vertexShader);
    const auto pixel = m_pixelShaders.object(pixelShader);
    // A pair with a missing shader counts as matching, so false needs two loaded shaders and a
    // reported mismatch.
    return !vertex || !pixel || gpu::VaryingMismatch(vertex->reflection(), pixel->reflection()).empty();
}

} // namespace sorv
