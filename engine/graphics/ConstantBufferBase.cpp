/*
 * Makes a dynamic constant buffer on demand and refills it whole at each update. A size has to be
 * set first; until then getBuffer returns null and update fails. Size and buffer sit in one shared
 * detail, so a new size set through one copy takes effect in the others too.
 */
#include "engine/graphics/ConstantBufferBase.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"

#include <cstring>

namespace sorv {

namespace gpu = platform::gpu;

namespace {

D3D11Device* Device()
{
    // The engine instance is tested first, so with no engine the caller gets null instead of
    // reaching for its graphics.
    ISorvantGraphics* graphics = SorvantEngine::Instance() ? SorvantEngine::GetGraphics() : nullptr;
    return graphics ? &graphics->getDevice() : nullptr;
}

} // namespace

ConstantBufferBase::ConstantBufferBase() : m_detail(std::make_shared<ConstantBufferDetail>())
{
}

bool ConstantBufferBase::setSize(uint32 bytes)
{
    if (bytes > MaxSize)
    {
        return false;
    }
    // Setting the same size again keeps the buffer and its contents. Going from 64 to 80 bytes
    // drops it, and the next getBuffer makes one of 80.
    if (bytes != m_detail->size)
    {
        m_detail->buffer.reset();
    }
    m_detail->size = bytes;
    return true;
}

std::shared_ptr<gpu::Buffer> ConstantBufferBase::getBuffer() const
{
    if (m_detail->buffer || m_detail->size == 0)
    {
        return m_detail->buffer;
    }
    D3D11Device* device = Device();
    gpu::Device* gpuDevice = device ? device->getDevice() : nullptr;
    if (gpuDevice == nullptr)
    {
        return nullptr;
    }
    gpu::BufferDesc desc;
    desc.byteWidth = m_detail->size;
    desc.usage = gpu::Usage::Dynamic;
    desc.bindFlags = gpu::BindFlag::ConstantBuffer;
    desc.cpuAccessFlags = gpu::CpuAccess::Write;
    desc.miscFlags = 0;
    // A null result is stored as it is, so the next call tries the creation again.
    m_detail->buffer = gpuDevice->createBuffer(desc, nullptr).object;
    return m_detail->buffer;
}

bool ConstantBufferBase::update(const void* data, uint32 bytes)
{
    const std::shared_ptr<gpu::Buffer> buffer = getBuffer();
    if (!buffer || bytes != m_detail->size || data == nullptr)
    {
        return false;
    }
    D3D11Device* device = Device();
    gpu::DeviceContext* context = device ? device->getContext() : nullptr;
    gpu::MappedSubresource mapped;
    // Discard gives up the old contents, so the whole buffer must be written, which is why update
    // insists on the exact size.
    if (context == nullptr || gpu::Failed(context->map(*buffer, 0, gpu::MapType::WriteDiscard, 0, &mapped)))
    {
        return false;
    }
    std::memcpy(mapped.data, data, bytes);
    context->unmap(*buffer, 0);
    return true;
}

} // namespace sorv
