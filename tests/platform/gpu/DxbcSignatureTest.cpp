// The varyings of a container's signature chunks: registers of the
// elements that are no system value, from each chunk form, and nothing for
// a container whose chunk is missing or does not fit.
#include "platform/gpu/translator/DxbcSignature.hpp"
#include "tests/support/Sm4Bytecode.hpp"

#include <gtest/gtest.h>

namespace sorv::platform::gpu::translator {
namespace {

namespace sm4 = test::sm4;

// A chunk of elements in the wider forms: the stream word first, then the
// 24-byte form's fields, and for "1" forms the minimum precision after.
std::string WideSignature(const std::vector<sm4::SignatureElement>& elements, bool precision)
{
    std::string data;
    sm4::AppendWord(data, static_cast<std::uint32_t>(elements.size()));
    sm4::AppendWord(data, 8);
    for (const sm4::SignatureElement& element : elements)
    {
        for (const std::uint32_t word : {0u, 0u, element.index, element.systemValue, element.componentType, element.reg,
                                         std::uint32_t(element.mask) | std::uint32_t(element.used) << 8})
        {
            sm4::AppendWord(data, word);
        }
        if (precision)
        {
            sm4::AppendWord(data, 0);
        }
    }
    return data;
}

TEST(DxbcSignatureTest, VaryingsAreTheRegistersOfElementsThatAreNoSystemValue)
{
    const std::vector<sm4::SignatureElement> elements = {{"SV_Position", 0, sm4::PositionName, 3, 0},
                                                         {"TEXCOORD", 0, 0, 3, 1},
                                                         {"TEXCOORD", 1, 0, 3, 1},
                                                         {"COLOR", 0, 0, 3, 3}};
    const std::set<std::uint32_t> varyings = {1, 3};
    std::string cut = sm4::Container({{"ISGN", sm4::SignatureData(elements)}});
    cut.resize(cut.size() - 4);
    struct Case
    {
        const char* name;
        std::string container;
        SignatureSide side;
        std::optional<std::set<std::uint32_t>> registers;
    };
    const Case cases[] = {
        {"ISGN", sm4::Container({{"OSGN", {}}, {"ISGN", sm4::SignatureData(elements)}}), SignatureSide::Inputs,
         varyings},
        {"OSGN", sm4::Container({{"OSGN", sm4::SignatureData(elements)}}), SignatureSide::Outputs, varyings},
        {"OSG5", sm4::Container({{"OSG5", WideSignature(elements, false)}}), SignatureSide::Outputs, varyings},
        {"OSG1", sm4::Container({{"OSG1", WideSignature(elements, true)}}), SignatureSide::Outputs, varyings},
        {"ISG1", sm4::Container({{"ISG1", WideSignature(elements, true)}}), SignatureSide::Inputs, varyings},
        {"no chunk of the side", sm4::Container({{"ISGN", sm4::SignatureData(elements)}}), SignatureSide::Outputs,
         std::nullopt},
        {"chunk past the end", cut, SignatureSide::Inputs, std::nullopt},
        {"more elements than the chunk holds",
         sm4::Container({{"ISGN", sm4::SignatureData(elements).substr(0, 8 + 24 * 3)}}), SignatureSide::Inputs,
         std::nullopt},
        {"header only", "DXBC", SignatureSide::Inputs, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VaryingRegisters(c.container, c.side), c.registers);
    }
}

} // namespace
} // namespace sorv::platform::gpu::translator
