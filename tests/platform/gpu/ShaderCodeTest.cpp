#include "platform/gpu/ShaderCode.hpp"
#include "platform/gpu/Validation.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorv::platform::gpu {
namespace {

TEST(ShaderCodeTest, ReadsTheReflectionLinesAndIgnoresTheGlsl)
{
    const auto reflection = ParseShaderReflection("//! stage pixel\r\n"
                                                  "//! cbuffer pscbMesh0 0\n"
                                                  "//!   texture  texture0 1 2\n"
                                                  "//! outputs 3\n"
                                                  "#version 450 core\n"
                                                  "// ! not a reflection line\n"
                                                  "void main() {}\n");
    ASSERT_TRUE(reflection);
    EXPECT_EQ(reflection->stage, ShaderStage::Pixel);
    ASSERT_EQ(reflection->constantBuffers.size(), 1u);
    EXPECT_EQ(reflection->constantBuffers[0].name, "pscbMesh0");
    ASSERT_EQ(reflection->textures.size(), 1u);
    EXPECT_EQ(reflection->textures[0].textureSlot, 1u);
    EXPECT_EQ(reflection->textures[0].samplerSlot, 2u);
    EXPECT_EQ(reflection->colorOutputs, 3u);
}

TEST(ShaderCodeTest, InputSemanticsAreMatchedWithoutCase)
{
    const auto reflection = ParseShaderReflection("//! stage vertex\n//! input texcoord 1 3\n");
    ASSERT_TRUE(reflection);
    ASSERT_EQ(reflection->inputs.size(), 1u);
    EXPECT_EQ(reflection->inputs[0].semantic, "TEXCOORD");
    EXPECT_EQ(reflection->inputs[0].semanticIndex, 1u);
    EXPECT_EQ(reflection->inputs[0].location, 3u);
}

TEST(ShaderCodeTest, RefusesMalformedTablesNamingTheLineAndWhatItNames)
{
    struct Case
    {
        const char* code;
        const char* fault;
    };
    const Case bad[] = {
        {"void main() {}", "no line names the stage"},
        {"//! stage vertex\n//! stage vertex\n", "\"//! stage vertex\" names the stage a second time"},
        {"//! stage geometry\n", "names no stage"},
        {"//! stage vertex\n//! outputs 1\n", "a vertex shader names colour outputs"},
        {"//! stage pixel\n//! input POSITION 0 0\n", "the vertex input POSITION0"},
        {"//! stage pixel\n//! outputs 9\n", "\"//! outputs 9\" gives no count"},
        {"//! stage pixel\n//! cbuffer a 14\n", "constant buffer a no slot"},
        {"//! stage pixel\n//! cbuffer a 0\n//! cbuffer b 0\n", "puts b in b0, which a holds"},
        {"//! stage pixel\n//! cbuffer a 0\n//! cbuffer a 1\n", "constant buffer a a second time"},
        {"//! stage pixel\n//! texture 0tex 0 0\n", "\"//! texture 0tex 0 0\" names no sampler uniform"},
        {"//! stage pixel\n//! texture t 0\n", "is no reflection line"},
        {"//! stage pixel\n//! texture t 0 -1\n", "gives the texture t a slot out of"},
        {"//! stage pixel\n//! texture t 0 0\n//! texture t 1 0\n", "the texture read t a second time"},
        {"//! stage vertex\n//! input A 0 1\n//! input B 0 1\n", "puts the input B0 in v1, which A0 holds"},
        {"//! stage vertex\n//! input A 0 1\n//! input a 0 2\n", "the input A0 a second time"},
        {"//! stage vertex\n//! input A 0 16\n", "puts the input A0 out of v0 to v15"},
        {"//! stage pixel\n//! sampler s 0\n", "\"//! sampler s 0\" is no reflection line"},
        {"//! stage pixel\n//! cbuffer a 1x\n", "constant buffer a no slot"},
    };
    for (const Case& c : bad)
    {
        EXPECT_FALSE(ParseShaderReflection(c.code)) << c.code;
        EXPECT_THAT(ShaderReflectionFault(c.code), ::testing::HasSubstr(c.fault)) << c.code;
    }
    EXPECT_EQ(ShaderReflectionFault("//! stage pixel\n//! texture t 0 0\n//! texture u 0 0\n"), "");
}

TEST(ShaderCodeTest, MadeCodeReadsBackAsItsTable)
{
    ShaderReflection reflection;
    reflection.stage = ShaderStage::Pixel;
    reflection.constantBuffers = {{"pscbFinalize", 2}};
    reflection.textures = {{"textureAlbedo", 0, 1}, {"textureLightAccumulation", 1, 0}};
    reflection.colorOutputs = 1;
    const std::string code = MakeShaderCode(reflection, "#version 450 core\nvoid main() {}\n");
    const auto read = ParseShaderReflection(code);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->constantBuffers[0].slot, 2u);
    ASSERT_EQ(read->textures.size(), 2u);
    EXPECT_EQ(read->textures[1].name, "textureLightAccumulation");
    EXPECT_EQ(read->colorOutputs, 1u);
    EXPECT_THAT(code, ::testing::EndsWith("void main() {}\n"));
}

TEST(ShaderCodeTest, ContainersHoldTheCodeAfterTheirMagic)
{
    const std::string code = "//! stage pixel\n//! outputs 1\n#version 450 core\nvoid main() {}\n";
    const std::string container = PackShaderContainer(code);
    EXPECT_EQ(container.substr(0, 4), "SVSH");
    EXPECT_TRUE(IsShaderContainer(AsBytes(container)));
    EXPECT_EQ(ShaderCodeOf(AsBytes(container)), code);
    // Bare code and bytes too short for the magic stand for themselves.
    EXPECT_FALSE(IsShaderContainer(AsBytes(code)));
    EXPECT_EQ(ShaderCodeOf(AsBytes(code)), code);
    EXPECT_FALSE(IsShaderContainer(AsBytes("SVS")));
    EXPECT_EQ(ShaderCodeOf(AsBytes("SVS")), "SVS");
    const auto reflection = ReflectShader(AsBytes(container), ShaderStage::Pixel);
    ASSERT_TRUE(reflection);
    EXPECT_EQ(reflection->colorOutputs, 1u);
}

} // namespace
} // namespace sorv::platform::gpu
