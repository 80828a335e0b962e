#include "engine/graphics/InputLayout.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"

namespace sorv {

namespace {

// Null once the engine or its input-layout component is gone.
ISorvantInputLayout* Layouts()
{
    return SorvantEngine::Instance() ? SorvantEngine::GetInputLayout() : nullptr;
}

} // namespace

void InputLayout::Handle::Release(uint32 id)
{
    if (ISorvantInputLayout* layouts = Layouts())
    {
        layouts->release(id);
    }
}

InputLayout::InputLayout(const Array<InputElementDesc>& elements, const VertexShader& vertexShader)
    : m_handle(Layouts() ? Layouts()->create(elements, vertexShader) : 0)
{
}

} // namespace sorv
