// The engine's constant-buffer structs against the uniform blocks of the
// built-in shaders, as the GLSL validator laid them out (std140) when the
// build checked each shader.
#include "engine/graphics/ShaderConstants.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace sorv {
namespace {

namespace sc = ShaderConstants;

// What the test needs from one reflection file. Both maps are keyed by the names the shader source
// uses.
struct Reflection
{
    std::map<std::string, int> offsets;    // uniform -> byte offset in its block
    std::map<std::string, int> blockSizes; // uniform block -> size
};

// Reads the number that directly follows the key, up to the first character that is no digit: "a:
// offset 16, size 4" with the key ": offset " gives 16. Without the key or a number the result
// stays -1, which turns into a huge value when the test casts it to std::size_t, so the comparison
// fails instead of passing by chance.
int NumberAfter(const std::string& line, const std::string& key)
{
    const std::size_t at = line.find(key);
    int value = -1;
    if (at != std::string::npos)
    {
        const char* first = line.data() + at + key.size();
        std::from_chars(first, line.data() + line.size(), value);
    }
    return value;
}

// The validator's "name: offset N, ..., size N, ..." lines, by section.
Reflection ReadReflection(uint32 resource)
{
    // A file that cannot be opened fails here but does not end the test; the maps stay empty, and
    // the caller stops at its check for the block name.
    std::ifstream file(std::string(SORV_SHADER_REFLECTION_DIR) + "/" + std::to_string(resource) + ".reflection");
    EXPECT_TRUE(file.good()) << resource;
    Reflection reflection;
    std::string section;
    std::string line;
    while (std::getline(file, line))
    {
        // Uniforms and blocks use the same line format, so the text alone does not tell them
        // apart; the last heading seen decides which map a line goes to. Lines under other
        // headings are passed over.
        const std::size_t colon = line.find(": offset ");
        if (line.ends_with(":"))
        {
            section = line;
        }
        else if (colon != std::string::npos && section == "Uniform reflection:")
        {
            reflection.offsets[line.substr(0, colon)] = NumberAfter(line, ": offset ");
        }
        else if (colon != std::string::npos && section == "Uniform block reflection:")
        {
            // Block lines carry an offset as well, but only their size is kept.
            reflection.blockSizes[line.substr(0, colon)] = NumberAfter(line, ", size ");
        }
    }
    return reflection;
}

// The shader's name for a member next to the offset the C++ struct gives it.
struct Member
{
    const char* name;
    std::size_t offset;
};

// One uniform block of one shader, with the struct that fills it. The resource number picks the
// reflection file, and the members listed are the ones compared.
struct Block
{
    uint32 resource;
    const char* name;
    std::size_t size;
    std::vector<Member> members;
};

// The validator gives the members of a light array as those of its first element, so their offset
// is the start of the array plus the offset within one light.
constexpr std::size_t ForwardLights = offsetof(sc::ForwardView, lights);
constexpr std::size_t LightDelta = offsetof(sc::LightAccumulation, shadowTextureUVDelta);

TEST(ShaderConstantsLayout, EveryBlockOfTheBuiltInShadersMatchesItsStruct)
{
    // For pscbLightAccumulation the light members have no array start added, so the test also
    // requires the lights to come first in the block. The shader keeps the shadow light's normal
    // as three separate floats, which must lie 4 bytes apart to match the struct's array. Where
    // only a first member is listed, with offset 0, the sizes are what guards the rest.
    const std::vector<Block> blocks = {
        {64700, "vscbSprite", sizeof(sc::Sprite), {{"g_transform", offsetof(sc::Sprite, transform)}}},
        {64702, "vscbMesh0", sizeof(sc::MeshViewProjection), {{"g_viewProjectionMatrix", 0}}},
        {64703, "vscbMesh0", sizeof(sc::MeshViewProjection), {{"g_viewProjectionMatrix", 0}}},
        {64704,
         "vscbLightAccumulation",
         sizeof(sc::LightAccumulationView),
         {{"g_viewMatrix", offsetof(sc::LightAccumulationView, viewMatrix)},
          {"g_tanHalfFOV", offsetof(sc::LightAccumulationView, tanHalfFOV)},
          {"g_viewAspect", offsetof(sc::LightAccumulationView, viewAspect)}}},
        {64705,
         "vscbMesh0",
         sizeof(sc::ForwardView),
         {{"g_viewProjectionMatrix", offsetof(sc::ForwardView, viewProjectionMatrix)},
          {"g_ambientColor", offsetof(sc::ForwardView, ambientColor)},
          {"g_lights.position", ForwardLights + offsetof(sc::ForwardLight, position)},
          {"g_lights.type", ForwardLights + offsetof(sc::ForwardLight, type)},
          {"g_lights.diffuseColor", ForwardLights + offsetof(sc::ForwardLight, diffuseColor)},
          {"g_lights.attenuation", ForwardLights + offsetof(sc::ForwardLight, attenuation)}}},
        {64706, "vscbMesh0", sizeof(sc::ForwardView), {{"g_viewProjectionMatrix", 0}}},
        {64707, "vscbMesh0", sizeof(sc::ForwardView), {{"g_viewProjectionMatrix", 0}}},
        {64811, "pscbMesh0", sizeof(sc::GBufferCamera), {{"cameraPosition", 0}}},
        {64812, "pscbMesh0", sizeof(sc::GBufferCamera), {{"cameraPosition", 0}}},
        {64818,
         "pscbLightAccumulation",
         sizeof(sc::LightAccumulation),
         {{"g_lights.position", offsetof(sc::DeferredLight, position)},
          {"g_lights.diffuseColor", offsetof(sc::DeferredLight, diffuseColor)},
          {"g_lights.attenuation", offsetof(sc::DeferredLight, attenuation)},
          {"g_ambientColor", offsetof(sc::LightAccumulation, ambientColor)},
          {"g_cameraPosition", offsetof(sc::LightAccumulation, cameraPosition)},
          {"g_numberOfDirectionalLights", offsetof(sc::LightAccumulation, numberOfDirectionalLights)},
          {"g_numberOfLights", offsetof(sc::LightAccumulation, numberOfLights)},
          {"g_fogParam", offsetof(sc::LightAccumulation, fogParam)},
          {"g_hasShadowLight", offsetof(sc::LightAccumulation, hasShadowLight)},
          {"g_shadowLightNormalX", offsetof(sc::LightAccumulation, shadowLightNormal)},
          {"g_shadowLightNormalY", offsetof(sc::LightAccumulation, shadowLightNormal) + 4},
          {"g_shadowLightNormalZ", offsetof(sc::LightAccumulation, shadowLightNormal) + 8},
          {"g_lightViewProjectionMatrix", offsetof(sc::LightAccumulation, lightViewProjectionMatrix)},
          {"g_shadowTextureUVDelta", LightDelta}}},
        {64819, "pscbFinalize", sizeof(sc::Finalize), {{"fogColor", 0}}},
        {64821,
         "pscbMesh0",
         sizeof(sc::ForwardFog),
         {{"g_cameraPosition", offsetof(sc::ForwardFog, cameraPosition)},
          {"g_fogType", offsetof(sc::ForwardFog, fogType)},
          {"g_fogParam", offsetof(sc::ForwardFog, fogParam)},
          {"g_fogColor", offsetof(sc::ForwardFog, fogColor)}}},
        {64826, "cbScreenInfo", sizeof(sc::ScreenInfo), {{"screenSizeInv", 0}}},
    };
    for (const Block& block : blocks)
    {
        SCOPED_TRACE(::testing::Message() << block.resource << " " << block.name);
        const Reflection reflection = ReadReflection(block.resource);
        // Stops here if the block is absent, since at() below would throw.
        ASSERT_TRUE(reflection.blockSizes.contains(block.name));
        // The struct covers the block; std140 only leaves the end unrounded.
        const std::size_t blockSize = static_cast<std::size_t>(reflection.blockSizes.at(block.name));
        EXPECT_LE(blockSize, block.size);
        // Together the two checks allow the struct at most 15 bytes more than the block. A block
        // of 72 bytes accepts a struct of 80 (72 + 16 = 88 is more than 80) but not one of 96,
        // which would mean a whole row of 16 bytes too many.
        EXPECT_GT(blockSize + 16, block.size);
        for (const Member& member : block.members)
        {
            ASSERT_TRUE(reflection.offsets.contains(member.name)) << member.name;
            // Offsets must agree exactly: the struct is copied into the buffer as it is, so a
            // shifted member would be read from the wrong place without any error.
            EXPECT_EQ(static_cast<std::size_t>(reflection.offsets.at(member.name)), member.offset) << member.name;
        }
    }
}

} // namespace
} // namespace sorv
