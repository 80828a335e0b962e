#pragma once
// The input-layout component: vertex input layouts under ids of its handle
// manager (id 0 the null layout), bound with repeats skipped. Application
// thread, apart from init.

#include "engine/core/Array.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/graphics/InputElementDesc.hpp"

namespace sorv {

class InputLayout;
class VertexShader;

class ISorvantInputLayout : public ISorvantComponent
{
public:
    // Registers the null layout; always true.
    [[nodiscard]] virtual bool init() = 0;
    // The new id, or 0 (logged) for no elements, the null vertex shader, or
    // a layout the device refuses.
    [[nodiscard]] virtual uint32 create(const Array<InputElementDesc>& elements, const VertexShader& vertexShader) = 0;
    // Id 0 is ignored; every other release is reported to the profiler.
    virtual void release(uint32 id) = 0;
    // Skipped for the layout bound last; the component keeps a copy of the
    // bound handle, so a bound layout lives on while it is bound.
    virtual void set(const InputLayout& layout) = 0;
};

} // namespace sorv
