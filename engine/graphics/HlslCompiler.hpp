#pragma once
// The shader component's compiler: HLSL source through the translator
// program of ours (platform/gpu/ShaderTranslator.hpp), started at the first
// compile and kept for the run. Nothing of the compiler's libraries is
// mapped into this process, and a crash of theirs fails one compile.

#include "engine/core/ByteArray.hpp"
#include "engine/core/FilePath.hpp"
#include "platform/gpu/ShaderTranslator.hpp"

#include <memory>

namespace sorv {

class HlslCompiler
{
public:
    explicit HlslCompiler(std::string translatorPath);

    // Logs "<path> は使用しません。" when the program is not there to run;
    // compiling is then off for the run.
    void init();

    // Compiles the file for the entry point and writes the shader container
    // into output; false, logged, when it cannot. SM4/SM5 bytecode is never
    // sent: it is compiled already.
    bool compile(const FilePath& path, ByteArray& output, bool pixel, const String& entryPoint, uint32 flags);

    // The running translator's process id, 0 when none runs.
    pid_t translatorProcess() const { return m_translator ? m_translator->pid() : 0; }

private:
    enum class Greeting
    {
        // Not started, or no greeting (why in error).
        None,
        WithoutHlsl,
        WithHlsl,
    };
    // Starts the translator when it is not running; logs what its greeting
    // offers.
    Greeting greet(std::string& error);

    std::string m_path;
    bool m_present = false;
    // The greeting lacked "hlsl": no compiling for the rest of the run.
    bool m_off = false;
    bool m_announced = false;
    std::unique_ptr<platform::gpu::ShaderTranslator> m_translator;
};

} // namespace sorv
