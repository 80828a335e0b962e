/*
 * Turns a shader file on disk into bytecode for one stage. The first four bytes decide the path:
 * compiled code is returned as it stands, anything else goes by its path to the engine's shader
 * component with the default flags. Failure comes back as an empty array from the reader and as
 * false from the compiler.
 */
#include "engine/graphics/ShaderSource.hpp"

#include "engine/core/BinaryReader.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "platform/gpu/ShaderCode.hpp"

#include <array>

namespace sorv {

ByteArray ReadShaderFile(const FilePath& path, bool pixel)
{
    BinaryReader reader(path);
    std::array<uint8, 4> magic{};
    const int64 head = reader.lookahead(magic.data(), static_cast<int64>(magic.size()));
    if (head < static_cast<int64>(magic.size()))
    {
        // A file that does not open says so itself.
        if (reader.isOpened())
        {
            Logger::Write(LogLevel::Fail, u"Shader file \"" + path + u"\": " +
                                              (head <= 0 ? String(u"the file is empty")
                                                         : u"the file holds " + Format(static_cast<int32>(head)) +
                                                               u" bytes, fewer than the 4 that say what it is"));
        }
        return {};
    }
    if (platform::gpu::IsShaderContainer(magic) || platform::gpu::IsDxbc(magic))
    {
        return reader.readAll();
    }
    // The compiler gets the path, not this reader, so the reader's hold on the file ends first.
    reader.close();
    ByteArray compiled;
    if (!CompileShaderSource(path, compiled, pixel, DefaultShaderCompileFlags))
    {
        return {};
    }
    return compiled;
}

bool CompileShaderSource(const FilePath& path, ByteArray& output, bool pixel, uint32 flags)
{
    // The instance is tested before its component is asked for, so a call without an engine
    // returns false.
    ISorvantShader* shaders = SorvantEngine::Instance() ? SorvantEngine::GetShader() : nullptr;
    return shaders && shaders->compileShader(path, output, pixel, pixel ? u"PS" : u"VS", flags);
}

} // namespace sorv
