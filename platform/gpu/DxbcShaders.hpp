#pragma once
// SM4/SM5 bytecode ("DXBC") for the devices' shader and layout creators:
// the shader translator turns it into shader code of this layer. Its
// answers about the shader are kept for the bytecode and stage they were
// for, failures too, so a shader that fails and is made again at each bind
// asks once. A broken exchange (no answer in time, the translator lost or
// restarted) says nothing of the shader: it is asked again at the next
// creation, and kept only when the same bytecode breaks it twice running
// (bytecode that crashes the library, or that it cannot finish in time).
// The translator starts at the first bytecode and is kept for the run; when
// it is missing, or offers no "dxbc", no bytecode makes a shader.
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

    // The shader container for the bytecode, valid while this object
    // lives; empty with the reason in `why` when there is none.
    std::span<const std::uint8_t> translate(std::span<const std::uint8_t> bytecode, ShaderStage stage,
                                            std::string& why);

    // Why the bytecode did not translate when it was last asked, without
    // asking; empty when it did, was never asked or is no bytecode.
    std::string failureOf(std::span<const std::uint8_t> bytecode, ShaderStage stage);

    // The running translator's process id, 0 when none runs.
    pid_t translatorProcess() const { return m_translator.pid(); }

private:
    ShaderTranslator::Answer ask(std::span<const std::uint8_t> bytecode, ShaderStage stage);

    ShaderTranslator m_translator;
    std::mutex m_mutex;
    std::map<std::pair<ShaderStage, std::string>, ShaderTranslator::Answer> m_answers;
    // Bytecode whose last exchange broke, with how.
    std::map<std::pair<ShaderStage, std::string>, std::string> m_brokenOnce;
};

// The code a creator takes for the stage: the bytes themselves, or for
// bytecode the translator's container. Empty with the reason in `why` when
// bytecode does not translate.
std::span<const std::uint8_t> CodeForStage(DxbcShaders& dxbc, std::span<const std::uint8_t> code, ShaderStage stage,
                                           std::string& why);

} // namespace sorv::platform::gpu
