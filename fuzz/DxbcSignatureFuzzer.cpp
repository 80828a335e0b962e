// The signature chunks of an SM4/SM5 container, read in the translator
// before the library sees the bytecode: any bytes give varyings of the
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
        const auto varyings = SignatureVaryings(container, side);
        // Each element is six words of the input at least.
        if (varyings && varyings->size() > size / 24)
        {
            std::abort();
        }
    }
    return 0;
}
