/*
 * Keeps input layouts in a table and binds them by id. init has to come first: it fetches the
 * device and stores the null layout. create checks its input before asking the device for a
 * layout, and set remembers the last one bound to save repeated device calls.
 */
#include "engine/graphics/CD3D11InputLayout.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/VertexShader.hpp"

namespace sorv {

namespace {

using E = SorvantEngine;

} // namespace

CD3D11InputLayout::~CD3D11InputLayout()
{
    m_layouts.clear();
}

bool CD3D11InputLayout::init()
{
    m_device = &E::GetGraphics()->getDevice();
    // The null entry has id 0, the number create also returns on failure.
    m_layouts.addNull(std::make_shared<D3D11InputLayout>());
    return true;
}

uint32 CD3D11InputLayout::create(const Array<InputElementDesc>& elements, const VertexShader& vertexShader)
{
    if (elements.empty())
    {
        Logger::Write(LogLevel::Fail, u"空の InputElementDesc から InputLayout を作成することはできません。");
        return 0;
    }
    if (vertexShader.isEmpty())
    {
        Logger::Write(LogLevel::Fail, u"空の VertexShader から InputLayout を作成することはできません。");
        return 0;
    }
    // Before init there is no device, so the layout stays null and the call ends in the failure
    // below.
    platform::gpu::Device* device = m_device ? m_device->getDevice() : nullptr;
    // Held in a local because Make is given a pointer into these bytes.
    const ByteArray code = vertexShader.bytecode();
    const auto layout =
        device ? D3D11InputLayout::Make(*device, elements, {code.data(), static_cast<std::size_t>(code.size())})
               : nullptr;
    if (!layout || !layout->initialized)
    {
        Logger::Write(LogLevel::Fail, u"InputLayout の作成に失敗しました。");
        return 0;
    }
    return m_layouts.add(layout);
}

void CD3D11InputLayout::release(uint32 id)
{
    // The null layout is neither erased nor counted as a release.
    if (id == 0)
    {
        return;
    }
    m_layouts.erase(id);
    if (ISorvantProfiler* profiler = E::GetProfiler())
    {
        profiler->reportAssetRelease();
    }
}

void CD3D11InputLayout::set(const InputLayout& layout)
{
    // Works only while every layout change goes through this method; a direct bind on the context
    // would make this test skip a needed one.
    if (layout.id() == m_bound.id())
    {
        return;
    }
    const auto data = m_layouts.get(layout.id());
    platform::gpu::DeviceContext* context = m_device ? m_device->getContext() : nullptr;
    if (context != nullptr)
    {
        context->iaSetInputLayout(data ? data->object : nullptr);
    }
    m_bound = layout;
}

} // namespace sorv
