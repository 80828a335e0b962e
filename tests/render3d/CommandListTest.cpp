// The command lists of the 3D renderers: which calls record which
// commands in both vocabularies, the resets that open every frame, the
// shader guards and the camera stack.
#include "Render3DEngine.hpp"

#include "engine/graphics/ISorvantShader.hpp"
#include "engine/image/Image.hpp"
#include "engine/render3d/ForwardCommandList.hpp"
#include "engine/render3d/MeshData.hpp"
#include "engine/render3d/Renderer3DCommandList.hpp"
#include "engine/render3d/ShadowLight.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace sorv {
namespace {

// The kind numbers and mode values of one vocabulary, as the two tables of
// kinds give them.
struct Vocabulary
{
    std::string name;
    // The values stored as a command's kind. Both lists answer the same calls, but under different
    // numbers.
    int32 camera, bindMesh, draw, blend, rasterizer, depthStencil, stencilReference, scissor;
    int32 vertexSampler, pixelSampler, vertexTexture, pixelTexture, vertexMode, pixelMode;
    int32 customVertexShader, customPixelShader, constants;
    // An unset mode differs from the modes the draws here ask for, so the first draw after a reset
    // has to record its own.
    int32 customVertexMode, unsetVertexMode, customPixelMode, unsetPixelMode;
};

// The numbers fill the fields by position, so a field put in the middle of Vocabulary shifts every
// number behind it in all the tables.
const Vocabulary Deferred{"deferred", 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 2, 3};
// The numbers skipped here, 4 to 7 and 10, belong to calls of the forward list alone: ambient
// colour, light, fog, primitive mode and lines.
const Vocabulary Forward{"forward", 3, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 3, 4, 3, 4};

// What the calls name, made on a started engine.
struct Things
{
    Mesh mesh{MeshData::Box(1.0, false)};
    Mesh otherMesh{MeshData::Box(2.0, false)};
    Texture texture{Array<Image>{Image(2, 2, Color(255, 0, 0))}, TextureOption::Unmipped};
    // The choice of built-in shader does not matter to the cases, which compare only ids.
    VertexShader vertexShader = SorvantEngine::GetShader()->getBuiltinVS(2);
    PixelShader pixelShader = SorvantEngine::GetShader()->getBuiltinPS(11);
    ConstantBufferBase buffer;
    // Long enough for the count of 4097 that setConstants refuses. The braces zero it, so values a
    // case does not set compare equal to Float4().
    std::array<Float4, 4097> values{};
};

// Payload words not given are 0, and the checks compare all four words, so a list must also leave
// 0 in the words a command does not use.
Command3D C(int32 kind, std::array<uint32, 4> payload = {})
{
    return {payload, kind};
}

uint32 Bits(float value)
{
    // Floats travel in the payload as their raw bits, so the comparison is exact.
    return std::bit_cast<uint32>(value);
}

struct Case
{
    std::string name;
    // Takes the base class, so that one case runs on both kinds of list.
    std::function<void(Command3DList&, Things&)> calls;
    // Called after the calls and with the same Things, so the ids it names are those the list has
    // recorded.
    std::function<std::vector<Command3D>(const Vocabulary&, Things&)> expected;
};

std::vector<Case> Cases()
{
    using V = const Vocabulary&;
    // The lambdas outlive this function, so those that need this value capture it by copy.
    const SamplerState point = SamplerState::RepeatPoint;
    return {
        {"two draws of one range become one instanced draw",
         [](Command3DList& l, Things& t)
         {
             l.bindMesh(t.mesh);
             // The arguments are the range's start and length, then the vertex and pixel modes.
             // The first call records both modes and a draw of one instance; the second only
             // raises that draw's count to 2.
             l.recordDraw(0, 36, 0, 1);
             l.recordDraw(0, 36, 0, 1);
         },
         [](V v, Things& t)
         {
             return std::vector{C(v.bindMesh, {t.mesh.id()}), C(v.vertexMode, {0}), C(v.pixelMode, {1}),
                                C(v.draw, {0, 36, 2})};
         }},
        {"a state between them gives two draws",
         [](Command3DList& l, Things&)
         {
             l.recordDraw(0, 36, 0, 0);
             // The blend command ends the merging, so both draws keep a count of 1. The modes
             // still hold after it and are not recorded again.
             l.setBlendState(BlendState::AddBlend);
             l.recordDraw(0, 36, 0, 0);
         },
         [](V v, Things&)
         {
             return std::vector{C(v.vertexMode, {0}), C(v.pixelMode, {0}), C(v.draw, {0, 36, 1}),
                                C(v.blend, {BlendState::AddBlend.value}), C(v.draw, {0, 36, 1})};
         }},
        {"another range or mode is another draw",
         [](Command3DList& l, Things&)
         {
             l.recordDraw(0, 36, 0, 0);
             // Another range starts a new draw under the same modes. In the next call only the
             // pixel mode changes, so that mode alone is recorded before the third draw.
             l.recordDraw(36, 12, 0, 0);
             l.recordDraw(36, 12, 0, 1);
         },
         [](V v, Things&)
         {
             return std::vector{C(v.vertexMode, {0}),   C(v.pixelMode, {0}), C(v.draw, {0, 36, 1}),
                                C(v.draw, {36, 12, 1}), C(v.pixelMode, {1}), C(v.draw, {36, 12, 1})};
         }},
        {"a value set again records nothing",
         [](Command3DList& l, Things&)
         {
             l.setBlendState(l.getBlendState());
             l.setRasterizerState(l.getRasterizerState());
             l.setDepthStencilState(l.getDepthStencilState());
             l.setStencilReference(l.getStencilReference());
             l.setScissorRect(l.getScissorRect());
             // The reset has already put this sampler in every slot and the empty texture, id 0,
             // likewise, so neither call changes anything.
             l.setSamplerState(ShaderStage::Pixel, 0, SamplerState::RepeatAniso);
             l.setTexture(ShaderStage::Vertex, 0, Texture());
         },
         [](V, Things&) { return std::vector<Command3D>{}; }},
        {"changed and set back records twice",
         [](Command3DList& l, Things&)
         {
             l.setRasterizerState(RasterizerState::WireNoCull);
             // Each value is compared with the current one, not with the one at the frame's start,
             // so going back to the reset's 0x0F is recorded too.
             l.setRasterizerState(RasterizerState::FilledBackCull);
         },
         [](V v, Things&) {
             return std::vector{C(v.rasterizer, {0x06, 0}), C(v.rasterizer, {0x0F, 0})};
         }},
        {"each state's payload",
         [](Command3DList& l, Things&)
         {
             // Signed values go into unsigned words in two's complement: the -3 here becomes
             // 0xFFFFFFFD, and the scissor's left edge of -1 becomes 0xFFFFFFFF.
             l.setRasterizerState(RasterizerState{0x0B, -3});
             l.setDepthStencilState(DepthStencilState::Preset(0));
             l.setStencilReference(7);
             l.setScissorRect(Rect(-1, 2, 30, 40));
         },
         [](V v, Things&)
         {
             return std::vector{
                 C(v.rasterizer, {0x0B, 0xFFFFFFFD}),
                 C(v.depthStencil, {DepthStencilState::NoDepth, DepthStencilState::Preset(0).stencil.value}),
                 C(v.stencilReference, {7}), C(v.scissor, {0xFFFFFFFF, 2, 30, 40})};
         }},
        {"samplers and textures of slots 0-7 on two stages",
         [point](Command3DList& l, Things& t)
         {
             l.setSamplerState(ShaderStage::Pixel, 3, point);
             l.setSamplerState(ShaderStage::Vertex, 7, point);
             // Slot 8 lies past the last slot and stage 2 is neither vertex nor pixel. Such calls
             // are dropped without a command, for samplers and for textures below.
             l.setSamplerState(ShaderStage::Vertex, 8, point);
             l.setSamplerState(static_cast<ShaderStage>(2), 0, point);
             l.setTexture(ShaderStage::Pixel, 0, t.texture);
             // The same texture in the same slot records nothing.
             l.setTexture(ShaderStage::Pixel, 0, t.texture);
             l.setTexture(ShaderStage::Vertex, 5, t.texture);
             l.setTexture(ShaderStage::Pixel, 8, t.texture);
             l.setTexture(static_cast<ShaderStage>(2), 0, t.texture);
         },
         [point](V v, Things& t)
         {
             // A sampler command has its slot in the third word, a texture command in the second.
             return std::vector{C(v.pixelSampler, {point.sampling, 0, 3}), C(v.vertexSampler, {point.sampling, 0, 7}),
                                C(v.pixelTexture, {t.texture.id(), 0}), C(v.vertexTexture, {t.texture.id(), 5})};
         }},
        {"a mesh is bound once",
         [](Command3DList& l, Things& t)
         {
             // The empty mesh has id 0, which the reset has already bound, so this records
             // nothing.
             l.bindMesh(Mesh());
             l.bindMesh(t.mesh);
             l.bindMesh(t.mesh);
             l.bindMesh(t.otherMesh);
         },
         [](V v, Things& t) {
             return std::vector{C(v.bindMesh, {t.mesh.id()}), C(v.bindMesh, {t.otherMesh.id()})};
         }},
        {"a custom pixel shader holds its stage until its pop",
         [](Command3DList& l, Things& t)
         {
             EXPECT_TRUE(l.pushPixelShader(t.pixelShader));
             // Pushes do not nest: while a shader is held, another push returns false and records
             // nothing.
             EXPECT_FALSE(l.pushPixelShader(t.pixelShader));
             // The draw asks for pixel mode 1, but the pushed shader holds the stage, so only the
             // vertex mode is recorded.
             l.recordDraw(0, 6, 0, 1);
             l.popPixelShader();
             // With no shader held the pop does nothing. The first pop left the mode unset, so the
             // next draw records pixel mode 1 afresh and does not merge with the one before.
             l.popPixelShader();
             l.recordDraw(0, 6, 0, 1);
         },
         [](V v, Things& t)
         {
             return std::vector{C(v.customPixelShader, {t.pixelShader.id()}),
                                C(v.vertexMode, {0}),
                                C(v.draw, {0, 6, 1}),
                                C(v.pixelMode, {static_cast<uint32>(v.unsetPixelMode)}),
                                C(v.pixelMode, {1}),
                                C(v.draw, {0, 6, 1})};
         }},
        {"a custom vertex shader likewise",
         [](Command3DList& l, Things& t)
         {
             EXPECT_TRUE(l.pushVertexShader(t.vertexShader));
             EXPECT_FALSE(l.pushVertexShader(t.vertexShader));
             // Here vertex mode 1 is passed over for the pushed shader, and only the pixel mode is
             // recorded.
             l.recordDraw(0, 6, 1, 0);
             l.popVertexShader();
         },
         [](V v, Things& t)
         {
             return std::vector{C(v.customVertexShader, {t.vertexShader.id()}), C(v.pixelMode, {0}),
                                C(v.draw, {0, 6, 1}), C(v.vertexMode, {static_cast<uint32>(v.unsetVertexMode)})};
         }},
        {"constants are copied, misaligned or too many refused",
         [](Command3DList& l, Things& t)
         {
             t.values[0] = Float4(1, 2, 3, 4);
             t.values[2] = Float4(5, 6, 7, 8);
             // Copies values 0 and 1, the second still zero. The next call appends value 2 behind
             // them, so its command names offset 2 and count 1. The payload is stage, slot, offset
             // and count.
             l.setConstants(ShaderStage::Vertex, 1, t.buffer, t.values.data(), 2);
             l.setConstants(ShaderStage::Pixel, 0, t.buffer, t.values.data() + 2, 1);
             // Four bytes past the start of a Float4. The pointer is only there to be refused.
             const auto* misaligned =
                 reinterpret_cast<const Float4*>(reinterpret_cast<const char*>(t.values.data()) + 4);
             l.setConstants(ShaderStage::Pixel, 0, t.buffer, misaligned, 1);
             l.setConstants(ShaderStage::Pixel, 0, t.buffer, t.values.data(), 4097);
             EXPECT_EQ(l.constants(), (Array<Float4>{Float4(1, 2, 3, 4), Float4(), Float4(5, 6, 7, 8)}));
             // The two refused calls keep no buffer, just as they add no constants and no command.
             EXPECT_EQ(l.keptConstantBuffers().size(), 2u);
         },
         [](V v, Things&) {
             return std::vector{C(v.constants, {0, 1, 0, 2}), C(v.constants, {1, 0, 2, 1})};
         }},
        {"cameras are pushed",
         [](Command3DList& l, Things&)
         {
             Camera a;
             a.eye = {1, 2, 3};
             Camera b;
             b.fovDegrees = 60;
             l.setCamera(a);
             l.setCamera(b);
             EXPECT_EQ(l.getCamera(), b);
             // The reset's camera is number 0, so the two pushed here are 1 and 2, the indices
             // their commands carry.
             EXPECT_EQ(l.cameras().size(), 3u);
         },
         [](V v, Things&) {
             return std::vector{C(v.camera, {1}), C(v.camera, {2})};
         }},
    };
}

// The two lists are built differently, as only one takes a pass. The choice is made at compile
// time because each branch returns another type, and an ordinary if would not compile.
template <class List> List MakeList()
{
    if constexpr (std::is_same_v<List, ForwardCommandList>)
    {
        return ForwardCommandList();
    }
    else
    {
        return Renderer3DCommandList(Renderer3DPass::Deferred);
    }
}

class CommandListTest : public ::testing::Test
{
protected:
    // The engine has to run before a test makes Things, whose members take shaders from it when
    // they are constructed.
    void SetUp() override { ASSERT_TRUE(engine.start()); }

    // Each case on a new list, after its first reset.
    template <class List> void check(const Vocabulary& vocabulary, const std::function<void(List&)>& reset)
    {
        for (const Case& c : Cases())
        {
            SCOPED_TRACE(vocabulary.name + ": " + c.name);
            List list = MakeList<List>();
            reset(list);
            // The reset's own commands end here; a case is compared only with what follows.
            const std::size_t prefix = list.commands().size();
            Things things;
            c.calls(list, things);
            const std::vector<Command3D> recorded(list.commands().begin() + static_cast<std::ptrdiff_t>(prefix),
                                                  list.commands().end());
            const std::vector<Command3D> expected = c.expected(vocabulary, things);
            // Guards the indexing below. On a wrong count it leaves check(), so the remaining
            // cases of that list do not run.
            ASSERT_EQ(recorded.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i)
            {
                EXPECT_EQ(recorded[i].kind, expected[i].kind) << "command " << i;
                EXPECT_EQ(recorded[i].payload, expected[i].payload) << "command " << i;
            }
        }
    }

    test::Render3DEngine engine;
};

TEST_F(CommandListTest, CallsRecordTheirCommandsInBothVocabularies)
{
    check<Renderer3DCommandList>(Deferred, [](Renderer3DCommandList& l) { l.reset(); });
    check<ForwardCommandList>(Forward, [](ForwardCommandList& l) { l.reset({640, 480}); });
}

// The states, samplers, textures, shader modes and mesh that every reset
// records after its own first commands.
std::vector<Command3D> SharedReset(const Vocabulary& v, uint32 blend, uint32 depth)
{
    const uint32 stencilOff = DepthStencilState::Preset(1).stencil.value;
    // The order counts as much as the values. With five states, 32 slots and three closing
    // commands this makes 40 commands.
    std::vector<Command3D> expected{C(v.blend, {blend}), C(v.rasterizer, {15, 0}),
                                    C(v.depthStencil, {depth, stencilOff}), C(v.stencilReference, {0}),
                                    C(v.scissor, {0, 0, 0, 0})};
    // Pixel slots come before vertex slots, here and for the textures below.
    for (int32 kind : {v.pixelSampler, v.vertexSampler})
    {
        for (uint32 slot = 0; slot < 8; ++slot)
        {
            expected.push_back(C(kind, {0x10550111, 0, slot}));
        }
    }
    for (int32 kind : {v.pixelTexture, v.vertexTexture})
    {
        for (uint32 slot = 0; slot < 8; ++slot)
        {
            expected.push_back(C(kind, {0, slot}));
        }
    }
    // Both modes are recorded as unset, which makes the first draw of the frame name its own.
    expected.push_back(C(v.vertexMode, {static_cast<uint32>(v.unsetVertexMode)}));
    expected.push_back(C(v.pixelMode, {static_cast<uint32>(v.unsetPixelMode)}));
    expected.push_back(C(v.bindMesh, {0}));
    return expected;
}

void ExpectCommands(const Array<Command3D>& recorded, const std::vector<Command3D>& expected)
{
    ASSERT_EQ(recorded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(recorded[i].kind, expected[i].kind) << "command " << i;
        EXPECT_EQ(recorded[i].payload, expected[i].payload) << "command " << i;
    }
}

// A frame that fills every keep-alive array.
void RecordAFrame(Command3DList& list, Things& things)
{
    list.setTexture(ShaderStage::Pixel, 1, things.texture);
    list.bindMesh(things.mesh);
    // Neither shader is popped, so that the next reset has to let go of them itself.
    list.pushVertexShader(things.vertexShader);
    list.pushPixelShader(things.pixelShader);
    list.setConstants(ShaderStage::Pixel, 0, things.buffer, things.values.data(), 3);
    Camera last;
    // An eye unlike the default's shows which camera the next frame starts from.
    last.eye = {9, 9, 9};
    list.setCamera(Camera());
    list.setCamera(last);
    // Left changed on purpose: the next reset has to record this blend state in place of the
    // default.
    list.setBlendState(BlendState::AddBlend);
}

TEST_F(CommandListTest, TheDeferredAndShadowResetsRecordTheWholeState)
{
    // The kinds are those of the deferred list, but the pixel modes lie one lower: custom is 1 and
    // unset is 2.
    const Vocabulary shadow{"shadow", 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 1, 2};
    const struct
    {
        Renderer3DPass pass;
        const Vocabulary& vocabulary;
        uint32 depth;
    } cases[] = {
        {Renderer3DPass::Deferred, Deferred, 0x00070101},
        // LESS_EQUAL: the shadow map's ordinary depth.
        {Renderer3DPass::Shadow, shadow, 0x00040101},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.vocabulary.name);
        Renderer3DCommandList list(c.pass);
        list.reset();
        // Kind 0 and camera 0 open the list, and kind 1, the upload of the first instance segment,
        // closes it: 2 + 40 + 1 = 43 commands.
        std::vector<Command3D> expected{C(0), C(2, {0})};
        const std::vector<Command3D> shared = SharedReset(c.vocabulary, 0x22082628, c.depth);
        expected.insert(expected.end(), shared.begin(), shared.end());
        expected.push_back(C(1));
        ExpectCommands(list.commands(), expected);

        // The next frame starts from what the last one set; a shader still
        // pushed is dropped.
        Things things;
        RecordAFrame(list, things);
        list.reset();
        expected = {C(0), C(2, {0})};
        // The blend state carries over from the frame, while textures, mesh and shader modes go
        // back to empty and unset.
        const std::vector<Command3D> afterFrame = SharedReset(c.vocabulary, BlendState::AddBlend.value, c.depth);
        expected.insert(expected.end(), afterFrame.begin(), afterFrame.end());
        expected.push_back(C(1));
        ExpectCommands(list.commands(), expected);
        ASSERT_EQ(list.cameras().size(), 1u);
        EXPECT_EQ(list.getCamera().eye, Vec3(9, 9, 9));
        // The single entry left is the empty texture, and the same holds for the meshes, so the
        // list no longer keeps what the last frame used.
        ASSERT_EQ(list.keptTextures().size(), 1u);
        EXPECT_EQ(list.keptTextures()[0].id(), 0u);
        ASSERT_EQ(list.keptMeshes().size(), 1u);
        EXPECT_EQ(list.keptMeshes()[0].id(), 0u);
        EXPECT_TRUE(list.keptVertexShaders().empty());
        EXPECT_TRUE(list.keptPixelShaders().empty());
        EXPECT_TRUE(list.constants().empty());
        EXPECT_TRUE(list.keptConstantBuffers().empty());
        EXPECT_EQ(list.vertexMode(), c.vocabulary.unsetVertexMode);
        EXPECT_EQ(list.pixelMode(), c.vocabulary.unsetPixelMode);
        // The same mesh after the reset is bound again.
        list.bindMesh(things.mesh);
        // The reset has put mesh 0 in its place, so the mesh counts as a change even though the
        // last frame had it bound.
        EXPECT_EQ(list.commands().back(), C(3, {things.mesh.id()}));
    }
}

TEST_F(CommandListTest, TheForwardResetCarriesLightsFogAmbientAndTheViewport)
{
    ForwardCommandList list;
    list.reset({800, 600});
    const Float4 ambient = list.getAmbientColor();
    // Equal to 0.1 raised to the power 2.2.
    EXPECT_NEAR(ambient.x, 0.00630957f, 1e-7f);
    EXPECT_EQ(ambient.w, 1.0f);
    std::vector<Command3D> expected{C(0), C(3, {0}), C(6, {0}),
                                    C(4, {Bits(ambient.x), Bits(ambient.y), Bits(ambient.z), Bits(ambient.w)})};
    for (uint32 slot = 0; slot < 4; ++slot)
    {
        // A light command pairs a slot with an index into lights(). At the reset the four slots
        // point at the first four entries.
        expected.push_back(C(5, {slot, slot}));
    }
    const std::vector<Command3D> shared = SharedReset(Forward, 0x22082629, 0x00070101);
    expected.insert(expected.end(), shared.begin(), shared.end());
    // The viewport covers the whole target. Then come the uploads of the first instance segment
    // and the first line segment.
    expected.insert(expected.end(), {C(25, {0, 0, 800, 600}), C(1), C(2)});
    ExpectCommands(list.commands(), expected);
    // Without a fog set: the default record; light 0 the default light.
    EXPECT_EQ(list.getFog(), (FogParameters{ColorF(0, 0, 0, 1), {}, 0}));
    ASSERT_EQ(list.lights().size(), 4u);
    EXPECT_EQ(list.lights()[0], ForwardLight::fromLight(Light()));
    EXPECT_EQ(list.lights()[1], ForwardLight{});

    // A frame's fogs, lights and viewport: the next frame keeps the last of
    // each.
    FogParameters fog;
    fog.type = static_cast<int32>(FogType::Linear);
    fog.params = {1, 0, 0, 0};
    // Equal to the fog already in force, yet it is recorded as fog 1: fogs are appended without a
    // comparison. Ambient colour, viewport and primitive mode below do compare, so their repeated
    // calls record nothing.
    list.setFog(FogParameters());
    list.setFog(fog);
    Light point;
    point.type = static_cast<int32>(LightType::Point);
    // The light is appended as entry 4, behind the reset's four, and slot 2 is pointed at it.
    list.setLight(2, ForwardLight::fromLight(point));
    // There are four slots, 0 to 3, so slot 4 is ignored.
    list.setLight(4, ForwardLight::fromLight(point));
    list.setAmbientColor(Float4(0.5f, 0.5f, 0.5f, 1.0f));
    list.setAmbientColor(Float4(0.5f, 0.5f, 0.5f, 1.0f));
    list.setViewport(Rect(10, 10, 100, 100));
    list.setViewport(Rect(10, 10, 100, 100));
    list.setPrimitiveMode(1);
    list.setPrimitiveMode(1);
    // The reset was just found to match expected, so its size is where the frame's own commands
    // begin.
    const std::size_t frameStart = expected.size();
    ExpectCommands(
        Array<Command3D>(list.commands().begin() + static_cast<std::ptrdiff_t>(frameStart), list.commands().end()),
        {C(6, {1}), C(6, {2}), C(5, {2, 4}), C(4, {Bits(0.5f), Bits(0.5f), Bits(0.5f), Bits(1.0f)}),
         C(25, {10, 10, 100, 100}), C(7, {1})});

    list.reset({800, 600});
    ASSERT_EQ(list.fogs().size(), 1u);
    EXPECT_EQ(list.getFog(), fog);
    EXPECT_EQ(list.lights()[2], ForwardLight::fromLight(point));
    EXPECT_EQ(list.commands()[3], C(4, {Bits(0.5f), Bits(0.5f), Bits(0.5f), Bits(1.0f)}));
    // Viewport and primitive mode do not carry over: the first follows the size given to reset(),
    // the second returns to 0.
    EXPECT_EQ(list.getViewport(), Rect(0, 0, 800, 600));
    EXPECT_EQ(list.getPrimitiveMode(), 0);
    // The viewport set back to the whole target after another records both.
    list.setViewport(Rect(0, 0, 400, 300));
    list.setViewport(Rect(0, 0, 800, 600));
    EXPECT_EQ(list.commands().back(), C(25, {0, 0, 800, 600}));
    EXPECT_EQ(list.commands()[list.commands().size() - 2], C(25, {0, 0, 400, 300}));
}

TEST_F(CommandListTest, LinesMergeAndBillboardsDrawAlone)
{
    ForwardCommandList list;
    list.reset({640, 480});
    const std::size_t prefix = list.commands().size();
    for (int i = 0; i < 10; ++i)
    {
        // Ten calls of two merge into one command of 20, behind the vertex and pixel modes that
        // the first call records.
        list.recordLines(2, 2, 2);
    }
    // The draw has a range of 6 and a count of 5. The same call again gives a second command
    // rather than a count of 10, unlike recordDraw.
    list.recordBillboards(5, 1, 1);
    list.recordBillboards(5, 1, 1);
    ExpectCommands(
        Array<Command3D>(list.commands().begin() + static_cast<std::ptrdiff_t>(prefix), list.commands().end()),
        {C(20, {2}), C(21, {2}), C(10, {20}), C(20, {1}), C(21, {1}), C(9, {0, 6, 5}), C(9, {0, 6, 5})});
}

TEST_F(CommandListTest, TheCameraStackShrinksToItsTopAtTheReset)
{
    Renderer3DCommandList list(Renderer3DPass::Deferred);
    // A list answers with the default camera even before its first reset.
    EXPECT_EQ(list.getCamera(), Camera());
    list.reset();
    Camera third;
    third.focus = {3, 3, 3};
    // Equal cameras are not merged: the reset's one and these three pushes make four.
    list.setCamera(Camera());
    list.setCamera(Camera());
    list.setCamera(third);
    EXPECT_EQ(list.cameras().size(), 4u);
    list.reset();
    ASSERT_EQ(list.cameras().size(), 1u);
    // The last camera pushed moves down to index 0, which is the index the reset's camera command
    // names.
    EXPECT_EQ(list.cameras()[0], third);
    EXPECT_EQ(list.commands()[1], C(2, {0}));
}

TEST(Records, DefaultsAndTheForwardLayoutOfLights)
{
    const Camera camera;
    EXPECT_EQ(camera.eye, Vec3(0, 4, -16));
    EXPECT_EQ(camera.focus, Vec3(0, 1, 0));
    EXPECT_EQ(camera.fovDegrees, 45.0);
    EXPECT_EQ(camera.nearClip, 0.1);
    EXPECT_EQ(camera.farClip, 1000000.0);
    EXPECT_TRUE(camera.perspective);
    const ShadowLight shadow;
    EXPECT_EQ(shadow.position, Vec3(5, 25, -45));
    EXPECT_EQ(shadow.enabled, 1);

    Light light;
    light.color = ColorF(0.5, 0.25, 1.0, 0.5);
    light.attenuation = {1, 2, 3};
    light.position = {4, 5, 6};
    const struct
    {
        int32 type;
        // The whole record as twelve floats, 48 bytes, in memory order. The fourth word is the
        // type.
        std::array<float, 12> words;
    } cases[] = {
        {0, {}},
        // The direction unnormalised, type 0, the colour not linearised.
        {1, {0.1f, 0.5f, -0.9f, 0.0f, 0.5f, 0.25f, 1.0f, 0.5f, 0, 0, 0, 0}},
        {2, {4, 5, 6, std::bit_cast<float>(0x3F800000u), 0.5f, 0.25f, 1.0f, 0.5f, 1, 2, 3, 0}},
        // Any other type is a point light here.
        {7, {4, 5, 6, std::bit_cast<float>(0x3F800000u), 0.5f, 0.25f, 1.0f, 0.5f, 1, 2, 3, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        // The same light is converted under each type, so the differences between the rows come
        // from the type alone.
        light.type = c.type;
        const ForwardLight converted = ForwardLight::fromLight(light);
        std::array<float, 12> words;
        std::memcpy(words.data(), &converted, sizeof(words));
        // Compared as bytes, so the type word has to match bit for bit and a negative zero would
        // not pass for 0.
        EXPECT_EQ(std::memcmp(words.data(), c.words.data(), sizeof(words)), 0);
    }
}

} // namespace
} // namespace sorv
