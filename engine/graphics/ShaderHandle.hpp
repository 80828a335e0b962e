#pragma once
// A shared handle on a shader of the shader component, one form for both
// stages; id 0 is the null shader. Copies share the id; the last copy
// releases it while the engine and its shader component exist.

#include "engine/core/ByteArray.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/SorvantHandle.hpp"

namespace sorv {

enum class ShaderKind
{
    Vertex,
    Pixel,
};

template <ShaderKind Kind> class ShaderHandle
{
public:
    struct Handle
    {
        static void Release(uint32 id);
    };

    // The null shader.
    ShaderHandle() = default;
    // A compiled shader file (embedded resources included); a source file
    // goes to the shader compiler. Empty when the file is shorter than four
    // bytes or neither works. preload makes the device object at once.
    ShaderHandle(const FilePath& path, bool preload);

    uint32 id() const { return m_handle.id(); }
    bool isEmpty() const { return id() == 0; }
    ByteArray bytecode() const;
    // This handle becomes the null shader; other copies keep theirs.
    void release() { m_handle.release(); }

private:
    SharedHandle<Handle> m_handle;
};

extern template class ShaderHandle<ShaderKind::Vertex>;
extern template class ShaderHandle<ShaderKind::Pixel>;

} // namespace sorv
