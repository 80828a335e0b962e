#pragma once
// SM4/SM5 bytecode ("DXBC") for the devices' shader and layout creators:
// the shader translator turns it into shader code of this layer. Every
// answer is kept for the bytecode and stage it was for, failures too, so a
// shader that fails and is made again at each bind asks once. The
// translator starts at the first bytecode and is kept for the run; when it
// is missing, or offers no "dxbc", no bytecode makes a shader.
//
// Calls may come from any thread; they take turns.

#include "platform/gpu/ShaderTranslator.hpp"

#include <map>
#include <mutex>
#include <span>
#include <string>
#include <utility>

namespace sorv::platform::gpu {

class DxbcShaders
{
public:
    explicit DxbcShaders(std::string translatorPath);

    // The shader container for the bytecode, or (code empty) why there is
    // none. The answer stays valid while this object lives.
    const ShaderTranslator::Answer& translate(std::span<const std::uint8_t> bytecode, ShaderStage stage);

    // The running translator's process id, 0 when none runs.
    pid_t translatorProcess() const { return m_translator.pid(); }

private:
    ShaderTranslator::Answer ask(std::span<const std::uint8_t> bytecode, ShaderStage stage);

    ShaderTranslator m_translator;
    std::mutex m_mutex;
    std::map<std::pair<ShaderStage, std::string>, ShaderTranslator::Answer> m_answers;
};

// The code a creator takes for the stage: the bytes themselves, or for
// bytecode the translator's container. Empty with the reason in `why` when
// bytecode does not translate.
std::span<const std::uint8_t> CodeForStage(DxbcShaders& dxbc, std::span<const std::uint8_t> code, ShaderStage stage,
                                           std::string& why);

} // namespace sorv::platform::gpu
