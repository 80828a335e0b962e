// The signature chunks of an SM4/SM5 container, read in the translator
// before the library sees the bytecode: any bytes give registers of the
// input or nothing, never a read past it.
#include "platform/gpu/translator/DxbcSignature.hpp"

#include <cstdlib>
#include <string_view>

using namespace sorv::platform::gpu::translator;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view container(reinterpret_cast<const char*>(data), size);
    for (const SignatureSide side : {SignatureSide::Inputs, SignatureSide::Outputs})
    {
        const auto registers = VaryingRegisters(container, side);
        // Each register is a word of the input: no more of them than words.
        if (registers && registers->size() > size / 4)
        {
            std::abort();
        }
    }
    return 0;
}
