/*
 * Keeps one stage's shaders as bytecode under ids and makes their device objects on demand. create
 * stores the bytes; object, bind and a preloading create go through objectOf, which caches the
 * object in the shader's own data. bind remembers the last id to skip repeated device calls. init
 * must come before anything that needs the device, as without one no object is made and no stage
 * is set.
 */
#include "engine/graphics/ShaderTable.hpp"

#include "engine/core/Logger.hpp"
#include "platform/gpu/ShaderCode.hpp"

namespace sorv {

namespace {

// Every byte of the reader from its start; false when there is none or
// the reader gives fewer than it has.
bool ReadAll(IReader& reader, ByteArray& bytes)
{
    const int64 size = reader.size();
    if (size <= 0)
    {
        return false;
    }
    Array<uint8> data(static_cast<std::size_t>(size));
    // A short read counts as failure, so truncated bytecode is not stored.
    if (reader.read(data.data(), 0, size) != size)
    {
        return false;
    }
    return bytes.create(std::move(data));
}

} // namespace

template <class Stage> uint32 ShaderTable<Stage>::create(IReader& reader, bool preload, const FilePath& source)
{
    if (!reader.isOpened())
    {
        Logger::Write(LogLevel::Fail, Stage::ClosedReaderLine);
        return 0;
    }
    auto data = std::make_shared<Data>();
    data->source = source;
    // The bytes are read first because objectOf builds from them. The data joins the table only
    // after both steps, so a failed create uses up no id.
    if (!ReadAll(reader, data->bytecode) || (preload && !objectOf(*data)))
    {
        Logger::Write(LogLevel::Fail, Stage::CreationFailedLine);
        return 0;
    }
    return m_shaders.add(std::move(data));
}

template <class Stage> ByteArray ShaderTable<Stage>::bytecode(uint32 id) const
{
    const auto data = m_shaders.get(id);
    return data ? data->bytecode : ByteArray();
}

template <class Stage> std::shared_ptr<typename Stage::Object> ShaderTable<Stage>::object(uint32 id)
{
    const auto data = m_shaders.get(id);
    // Id 0 is answered here: objectOf would take its empty bytecode for a shader that could not be
    // made and log a line.
    return id != 0 && data ? objectOf(*data) : nullptr;
}

template <class Stage> void ShaderTable<Stage>::bind(uint32 id)
{
    if (id == m_bound)
    {
        return;
    }
    const auto data = m_shaders.get(id);
    platform::gpu::DeviceContext* context = m_device ? m_device->getContext() : nullptr;
    if (context != nullptr)
    {
        Stage::Bind(*context, data ? objectOf(*data) : nullptr);
    }
    // Recorded even when the stage was left empty, so a failed shader is tried again only after
    // another id has been bound.
    m_bound = id;
}

template <class Stage> std::shared_ptr<typename Stage::Object> ShaderTable<Stage>::objectOf(Data& data)
{
    if (data.object)
    {
        return data.object;
    }
    platform::gpu::Device* device = m_device ? m_device->getDevice() : nullptr;
    // Empty bytecode (the null shader) makes no object: nothing to ask the device.
    const std::span<const uint8> code{data.bytecode.data(), static_cast<std::size_t>(data.bytecode.size())};
    if (device != nullptr && !code.empty())
    {
        data.object = Stage::Create(*device, code);
        if (data.object)
        {
            data.object->setSource(ToUTF8(data.source));
        }
    }
    if (data.object)
    {
        return data.object;
    }
    // Which file and why, once per shader: the device's line below is
    // written once per run, whichever shader fails.
    if (device != nullptr && !data.source.isEmpty() && !data.failureNamed)
    {
        std::string why = device->bytecodeFailure(code, Stage::GpuStage);
        if (why.empty())
        {
            why = platform::gpu::ShaderCodeFault(code, Stage::GpuStage);
        }
        if (!why.empty())
        {
            Logger::Write(LogLevel::Fail,
                          String(Stage::Name) + u" \"" + data.source + u"\": " + FromUTF8(why).trimmed());
            data.failureNamed = true;
        }
    }
    Logger::WriteOnce(LogLevel::Fail, Stage::ObjectFailedOnceId, Stage::ObjectFailedLine);
    return data.object;
}

template class ShaderTable<VertexShaderStage>;
template class ShaderTable<PixelShaderStage>;

} // namespace sorv
