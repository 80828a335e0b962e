/*
 * Covers the text form in which shader code carries its own binding table: lines starting with
 * "//!" that stand beside the GLSL. ParseShaderReflection turns them into a ShaderReflection, and
 * ShaderReflectionFault says what is wrong when it refuses. MakeShaderCode goes the other way,
 * from table to text, and PackShaderContainer puts a four-byte magic before that text, which
 * ShaderCodeOf takes off again. VaryingMismatch compares the tables of two stages and describes
 * the first shader pair rule they break.
 */
#include "platform/gpu/ShaderCode.hpp"
#include "platform/gpu/Validation.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorv::platform::gpu {
namespace {

TEST(ShaderCodeTest, ReadsTheReflectionLinesAndIgnoresTheGlsl)
{
    // The input varies what the parser must tolerate: a line ending in "\r\n", several spaces
    // between words, and a comment whose "!" does not directly follow the slashes and so counts as
    // plain GLSL.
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
    // The two numbers of a texture line are the texture slot and then the sampler slot. They
    // differ here so that a swap would show.
    EXPECT_EQ(reflection->textures[0].textureSlot, 1u);
    EXPECT_EQ(reflection->textures[0].samplerSlot, 2u);
    EXPECT_EQ(reflection->colorOutputs, 3u);
}

TEST(ShaderCodeTest, InputSemanticsAreMatchedWithoutCase)
{
    // The semantic is written in lower case and read back in upper case. The stored form is thus
    // the one to compare with, and it is also why "A" and "a" with the same index clash in the
    // table of bad lines.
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
    // Several cases sit just past a limit: constant buffer slot 14, input location 16 (v0 to v15
    // are allowed), varying component 4 and varying location 32. Others reuse a slot or a name.
    // Where a message quotes the faulty line, the expected text includes the quotation marks, so
    // the quoted part must be that line exactly.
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
        {"//! stage pixel\n//! varying COLOR 0 0 4 vec4\n", "puts the varying COLOR0 at no location"},
        {"//! stage pixel\n//! varying COLOR 0 32 0 vec4\n", "puts the varying COLOR0 at no location"},
        {"//! stage pixel\n//! varying COLOR 0 0 0 mat4\n", "gives the varying COLOR0 no type"},
        {"//! stage pixel\n//! varying COLOR 0 0 0 vec4\n//! varying color 0 1 0 vec4\n",
         "names the varying COLOR0 a second time"},
    };
    for (const Case& c : bad)
    {
        // Both functions are asked about the same text, because they have to agree: a refusal must
        // come with a message that explains it.
        EXPECT_FALSE(ParseShaderReflection(c.code)) << c.code;
        EXPECT_THAT(ShaderReflectionFault(c.code), ::testing::HasSubstr(c.fault)) << c.code;
    }
    // Textures may share slots, unlike constant buffers: t and u both read texture 0 through
    // sampler 0. Only a repeated sampler uniform name is a fault. Code without a fault gives an
    // empty message.
    EXPECT_EQ(ShaderReflectionFault("//! stage pixel\n//! texture t 0 0\n//! texture u 0 0\n"), "");
}

TEST(ShaderCodeTest, VaryingsMeetWhenEachReadOneIsWrittenAtItsPlaceAsItsType)
{
    ShaderReflection vertex;
    // The numbers are semantic index, location and component. TEXCOORD0 and TEXCOORD1 are two vec2
    // packed into location 0, at components 0 and 2, so a comparison by location alone could not
    // tell them apart.
    vertex.varyings = {{"TEXCOORD", 0, 0, 0, "vec2"}, {"TEXCOORD", 1, 0, 2, "vec2"}, {"COLOR", 0, 1, 0, "vec4"}};
    struct Case
    {
        const char* name;
        std::vector<ShaderReflection::Varying> read;
        const char* mismatch;
    };
    // The pixel shader may read fewer varyings than are written, but each one it reads must match
    // in semantic, location, component and type. A case states just the start of the message where
    // the rest adds nothing new.
    const Case cases[] = {
        {"all of them", vertex.varyings, ""},
        {"fewer, their registers lined up", {{"COLOR", 0, 1, 0, "vec4"}}, ""},
        {"none", {}, ""},
        {"one not written",
         {{"TEXCOORD", 2, 2, 0, "vec2"}},
         "the pixel shader reads TEXCOORD2, which the vertex shader does not write"},
        {"one at another register",
         {{"COLOR", 0, 0, 0, "vec4"}},
         "COLOR0 is read at location 0 component 0 and written at location 1 component 0: the registers of the two "
         "signatures do not line up"},
        {"one at another component", {{"TEXCOORD", 1, 0, 0, "vec2"}}, "TEXCOORD1 is read at location 0 component 0"},
        {"one of another type", {{"COLOR", 0, 1, 0, "uvec4"}}, "COLOR0 is read as uvec4 and written as vec4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShaderReflection pixel;
        pixel.stage = ShaderStage::Pixel;
        pixel.varyings = c.read;
        EXPECT_THAT(VaryingMismatch(vertex, pixel), ::testing::StartsWith(c.mismatch));
        // Every string starts with an empty one, so the check above would pass for the matching
        // cases whatever came back. This one makes sure that a message is present exactly when one
        // is expected.
        EXPECT_EQ(VaryingMismatch(vertex, pixel).empty(), std::string(c.mismatch).empty());
    }
    // Code that states no varyings cannot be told apart from one of none.
    ShaderReflection pixel;
    pixel.varyings = {{"COLOR", 0, 0, 0, "vec4"}};
    EXPECT_EQ(VaryingMismatch(ShaderReflection{}, pixel), "");
}

TEST(ShaderCodeTest, MadeCodeReadsBackAsItsTable)
{
    ShaderReflection reflection;
    reflection.stage = ShaderStage::Pixel;
    // The values are chosen so that mixed-up fields would show: slot 2 for a lone buffer, and
    // texture and sampler slots that are crossed between the two textures.
    reflection.constantBuffers = {{"pscbFinalize", 2}};
    reflection.textures = {{"textureAlbedo", 0, 1}, {"textureLightAccumulation", 1, 0}};
    reflection.colorOutputs = 1;
    reflection.varyings = {{"TEXCOORD", 1, 0, 2, "vec2"}};
    const std::string code = MakeShaderCode(reflection, "#version 450 core\nvoid main() {}\n");
    const auto read = ParseShaderReflection(code);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->constantBuffers[0].slot, 2u);
    ASSERT_EQ(read->textures.size(), 2u);
    EXPECT_EQ(read->textures[1].name, "textureLightAccumulation");
    EXPECT_EQ(read->colorOutputs, 1u);
    ASSERT_EQ(read->varyings.size(), 1u);
    EXPECT_EQ(read->varyings[0].semanticIndex, 1u);
    EXPECT_EQ(read->varyings[0].component, 2u);
    EXPECT_EQ(read->varyings[0].type, "vec2");
    // The GLSL must survive unchanged at the end, since the reflection lines are added to it and
    // do not replace it.
    EXPECT_THAT(code, ::testing::EndsWith("void main() {}\n"));
}

TEST(ShaderCodeTest, ContainersHoldTheCodeAfterTheirMagic)
{
    const std::string code = "//! stage pixel\n//! outputs 1\n#version 450 core\nvoid main() {}\n";
    const std::string container = PackShaderContainer(code);
    // The magic is compared as plain text, which pins the first four bytes of the stored format.
    // Changing it would make containers already written unrecognisable.
    EXPECT_EQ(container.substr(0, 4), "SVSH");
    EXPECT_TRUE(IsShaderContainer(AsBytes(container)));
    EXPECT_EQ(ShaderCodeOf(AsBytes(container)), code);
    // Bare code and bytes too short for the magic stand for themselves.
    EXPECT_FALSE(IsShaderContainer(AsBytes(code)));
    EXPECT_EQ(ShaderCodeOf(AsBytes(code)), code);
    EXPECT_FALSE(IsShaderContainer(AsBytes("SVS")));
    EXPECT_EQ(ShaderCodeOf(AsBytes("SVS")), "SVS");
    // ReflectShader gets the whole container, not the unpacked code, so it has to get past the
    // magic itself before it reads the table.
    const auto reflection = ReflectShader(AsBytes(container), ShaderStage::Pixel);
    ASSERT_TRUE(reflection);
    EXPECT_EQ(reflection->colorOutputs, 1u);
}

} // namespace
} // namespace sorv::platform::gpu
