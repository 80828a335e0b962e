#pragma once
// A shared handle on a vertex shader of the shader component; id 0 is the
// null shader. Copies share the id; the last copy releases it while the
// engine and its shader component exist.

#include "engine/core/ByteArray.hpp"
#include "engine/core/FilePath.hpp"
#include "engine/core/SorvantHandle.hpp"

namespace sorv
{

class VertexShader
{
public:
    struct Handle
    {
        static void Release(uint32 id);
    };

    // The null shader.
    VertexShader() = default;
    // A compiled shader file (embedded resources included); a source file
    // goes to the shader compiler. Empty when the file is shorter than four
    // bytes or neither works. preload makes the device object at once.
    VertexShader(const FilePath& path, bool preload);

    uint32 id() const { return m_handle.id(); }
    bool isEmpty() const { return id() == 0; }
    ByteArray bytecode() const;
    // This handle becomes the null shader; other copies keep theirs.
    void release() { m_handle.release(); }

private:
    SharedHandle<Handle> m_handle;
};

} // namespace sorv
