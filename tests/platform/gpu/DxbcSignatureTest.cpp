// The varyings of a container's signature chunks: the elements that are no
// system value with their registers and components, from each chunk form,
// and nothing for a container whose chunk is missing or does not fit.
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

// Register, mask and semantic index of each varying, and its name.
std::optional<std::vector<std::string>> Described(const std::optional<std::vector<SignatureVarying>>& varyings)
{
    if (!varyings)
    {
        return std::nullopt;
    }
    std::vector<std::string> described;
    for (const SignatureVarying& varying : *varyings)
    {
        described.push_back(varying.semantic + " " + std::to_string(varying.semanticIndex) + " " +
                            std::to_string(varying.reg) + " " + std::to_string(varying.mask));
    }
    return described;
}

TEST(DxbcSignatureTest, VaryingsAreTheElementsThatAreNoSystemValueWithTheirComponents)
{
    const std::vector<sm4::SignatureElement> elements = {{"SV_Position", 0, sm4::PositionName, 3, 0},
                                                         {"TEXCOORD", 0, 0, 3, 1, sm4::XY},
                                                         {"TEXCOORD", 1, 0, 3, 1, sm4::Z | sm4::W},
                                                         {"COLOR", 0, 0, 3, 3}};
    const std::vector<std::string> varyings = {"TEXCOORD 0 1 3", "TEXCOORD 1 1 12", "COLOR 0 3 15"};
    // The wider forms here give no names (offset 0: the element count).
    const std::vector<std::string> unnamed = {" 0 1 3", " 1 1 12", " 0 3 15"};
    std::string cut = sm4::Container({{"ISGN", sm4::SignatureData(elements)}});
    cut.resize(cut.size() - 4);
    struct Case
    {
        const char* name;
        std::string container;
        SignatureSide side;
        std::optional<std::vector<std::string>> varyings;
    };
    const Case cases[] = {
        {"ISGN", sm4::Container({{"OSGN", {}}, {"ISGN", sm4::SignatureData(elements)}}), SignatureSide::Inputs,
         varyings},
        {"OSGN", sm4::Container({{"OSGN", sm4::SignatureData(elements)}}), SignatureSide::Outputs, varyings},
        {"OSG5", sm4::Container({{"OSG5", WideSignature(elements, false)}}), SignatureSide::Outputs, unnamed},
        {"OSG1", sm4::Container({{"OSG1", WideSignature(elements, true)}}), SignatureSide::Outputs, unnamed},
        {"ISG1", sm4::Container({{"ISG1", WideSignature(elements, true)}}), SignatureSide::Inputs, unnamed},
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
        EXPECT_EQ(Described(SignatureVaryings(c.container, c.side)), c.varyings);
    }
}

} // namespace
} // namespace sorv::platform::gpu::translator
