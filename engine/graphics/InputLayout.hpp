#pragma once
// A shared handle on a vertex input layout of the input-layout component;
// id 0 is the null layout. Copies share the id; the last copy releases it
// while the engine and its input-layout component exist.

#include "engine/core/Array.hpp"
#include "engine/core/SorvantHandle.hpp"
#include "engine/graphics/InputElementDesc.hpp"

namespace sorv {

class VertexShader;

class InputLayout
{
public:
    struct Handle
    {
        static void Release(uint32 id);
    };

    // The null layout.
    InputLayout() = default;
    // A layout of the elements for the vertex shader's inputs; the null
    // layout (logged) when it cannot be made.
    InputLayout(const Array<InputElementDesc>& elements, const VertexShader& vertexShader);

    uint32 id() const { return m_handle.id(); }
    bool isEmpty() const { return id() == 0; }
    // This handle becomes the null layout; other copies keep theirs.
    void release() { m_handle.release(); }

    friend bool operator==(const InputLayout& a, const InputLayout& b) { return a.id() == b.id(); }

private:
    SharedHandle<Handle> m_handle;
};

} // namespace sorv
