#pragma once
// The input-layout component on the graphics layer: GL vertex array objects
// (OpenGL 4.5 through platform/gpu) in the program.

#include "engine/core/HandleManager.hpp"
#include "engine/graphics/D3D11InputLayout.hpp"
#include "engine/graphics/ISorvantInputLayout.hpp"
#include "engine/graphics/InputLayout.hpp"

namespace sorv {

class D3D11Device;

class CD3D11InputLayout : public ISorvantInputLayout
{
public:
    CD3D11InputLayout() = default;
    ~CD3D11InputLayout() override;

    [[nodiscard]] bool init() override;
    [[nodiscard]] uint32 create(const Array<InputElementDesc>& elements, const VertexShader& vertexShader) override;
    void release(uint32 id) override;
    void set(const InputLayout& layout) override;

private:
    D3D11Device* m_device = nullptr;
    HandleManager<D3D11InputLayout> m_layouts{u"InputLayout"};
    InputLayout m_bound;
};

} // namespace sorv
