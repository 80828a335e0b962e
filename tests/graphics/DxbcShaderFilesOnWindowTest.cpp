// SM4 bytecode files on OpenGL: bytecode of the built-in sprite shaders,
// translated when the device makes them, draws exactly the built-ins'
// pixels, beside a built-in or an HLSL shader of the other stage.
#include "support/SpriteShadersOnWindow.hpp"

#include "tests/support/DxbcFixtures.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace sorv {
namespace {

namespace fs = std::filesystem;
using test::Pixel;

class DxbcShaderFilesOnWindowTest : public test::SpriteShadersOnWindow
{
};

TEST_F(DxbcShaderFilesOnWindowTest, BytecodeDrawsThePixelsOfTheBuiltInShadersItCopies)
{
    test::WriteFileBytes(fs::current_path() / "vs_sprite.vso", test::DxbcSpriteVertexShader());
    test::WriteFileBytes(fs::current_path() / "ps_texture.pso", test::DxbcTexturePixelShader());
    test::WriteFileBytes(fs::current_path() / "ps_texture.hlsl", TexturePixelShaderSource);
    // One made at once, one at its first bind.
    const VertexShader vertexShader(u"vs_sprite.vso", true);
    const PixelShader pixelShader(u"ps_texture.pso", false);
    const PixelShader hlslPixelShader(u"ps_texture.hlsl", false);
    ASSERT_FALSE(vertexShader.isEmpty());
    ASSERT_FALSE(pixelShader.isEmpty());
    ASSERT_FALSE(hlslPixelShader.isEmpty());

    const std::vector<Pixel> builtIn = drawSprite(shaders().getBuiltinVS(0), shaders().getBuiltinPS(2));
    EXPECT_EQ(drawSprite(vertexShader, pixelShader), builtIn);
    EXPECT_EQ(drawSprite(shaders().getBuiltinVS(0), pixelShader), builtIn);
    EXPECT_EQ(drawSprite(vertexShader, hlslPixelShader), builtIn);
    // Something was drawn: the quad's middle is neither empty nor one colour.
    EXPECT_NE(builtIn[8 * 16 + 8], (Pixel{0, 0, 0, 0}));
    EXPECT_NE(builtIn[4 * 16 + 4], builtIn[11 * 16 + 11]);
    engine->test.log.clear();
}

} // namespace
} // namespace sorv
