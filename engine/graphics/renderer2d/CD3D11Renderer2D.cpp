/*
 * Records 2D drawing and plays it back on flush. Drawing calls put vertices and indices into the
 * batch and their state into the command list; flush hands both to a replay, then starts both
 * afresh. init has to succeed first, as it makes the vertex layout, the two built-in textures and
 * the batch's buffers. Pushed transforms are kept on a stack, while the command list holds the
 * combined one that applies.
 */
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "engine/graphics/renderer2d/TexturePixelMode.hpp"

#include "engine/core/FileArchive.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/ISorvantShader.hpp"
#include "engine/graphics/ShaderConstants.hpp"
#include "engine/graphics/renderer2d/Renderer2DReplay.hpp"
#include "engine/image/Image.hpp"

namespace sorv {

namespace gpu = platform::gpu;

namespace {

using E = SorvantEngine;

// The offsets follow the order in which Vertex2D is filled: two floats of position at 0, two of
// texture coordinates at 8, then four colour bytes at 16. A change to the vertex must be made here
// too.
Array<InputElementDesc> SpriteLayoutElements()
{
    return {
        {"POSITION", 0, gpu::Format::R32G32_Float, 0, 0, gpu::InputClassification::PerVertex, 0},
        {"TEXCOORD", 0, gpu::Format::R32G32_Float, 0, 8, gpu::InputClassification::PerVertex, 0},
        {"COLOR", 0, gpu::Format::R8G8B8A8_Unorm, 0, 16, gpu::InputClassification::PerVertex, 0},
    };
}

// The mip levels of one engine texture, largest first; empty when one
// cannot be decoded.
Array<Image> LoadLevels(const FileArchive& archive, StringView kind, uint32 largest, uint32 smallest)
{
    Array<Image> levels;
    // From 128 down to 4 this loads 128, 64, 32, 16, 8 and 4. The smallest side must be at least
    // 1: with 0 the unsigned side would stay at 0 and the loop would not end.
    for (uint32 side = largest; side >= smallest; side /= 2)
    {
        ArchivedFileReader reader = archive.load(FormatWith(u"engine_textures/{}{}.png", kind, side));
        Image image(reader);
        if (image.isEmpty())
        {
            // One bad level drops the whole set, since a gap would break the halving from level to
            // level.
            return {};
        }
        levels.push_back(std::move(image));
    }
    return levels;
}

} // namespace

CD3D11Renderer2D::CD3D11Renderer2D()
{
    // A size within the limit is always taken.
    static_assert(sizeof(ShaderConstants::Sprite) <= ConstantBufferBase::MaxSize);
    static_cast<void>(m_spriteConstants.setSize(sizeof(ShaderConstants::Sprite)));
}

CD3D11Renderer2D::~CD3D11Renderer2D() = default;

bool CD3D11Renderer2D::init()
{
    gpu::Device* device = E::GetGraphics()->getDevice().getDevice();
    if (device == nullptr)
    {
        return false;
    }
    m_spriteLayout = InputLayout(SpriteLayoutElements(), E::GetShader()->getBuiltinVS(0));
    if (m_spriteLayout.isEmpty())
    {
        return false;
    }
    if (!loadTextures())
    {
        return false;
    }
    if (!m_batch.createBuffers(E::GetGraphics()->getDevice()))
    {
        return false;
    }
    // Recording starts only once every resource exists; an earlier failure returns with the later
    // steps not done.
    m_batch.reset();
    resetCommandList();
    return true;
}

bool CD3D11Renderer2D::loadTextures()
{
    const FileArchive archive(u"/64080");
    if (!archive.isOpened())
    {
        Logger::Write(LogLevel::Fail, u"テクスチャアセットが見つかりませんでした。");
        return false;
    }
    Array<Image> circles = LoadLevels(archive, u"circle", 128, 4);
    if (!circles.empty())
    {
        // The files stop at 4 x 4; plain white 2 x 2 and 1 x 1 levels complete the chain, eight
        // levels in all.
        circles.emplace_back(2, 2, Color{255, 255, 255, 255});
        circles.emplace_back(1, 1, Color{255, 255, 255, 255});
        m_circleTexture = Texture(circles, TextureOption::Mipped);
    }
    // Catches both a set of levels that did not load and a texture that could not be made from
    // them.
    if (m_circleTexture.isEmpty())
    {
        Logger::Write(LogLevel::Fail, u"円テクスチャが見つかりませんでした。");
        return false;
    }
    const Array<Image> shadows = LoadLevels(archive, u"box-shadow", 256, 8);
    if (!shadows.empty())
    {
        m_boxShadowTexture = Texture(shadows, TextureOption::Mipped);
    }
    if (m_boxShadowTexture.isEmpty())
    {
        Logger::Write(LogLevel::Fail, u"Box-shadow テクスチャが見つかりませんでした。");
        return false;
    }
    return true;
}

void CD3D11Renderer2D::flush()
{
    ISorvantGraphics* graphics = E::GetGraphics();
    gpu::DeviceContext* context = graphics->getDevice().getContext();
    // The batch is closed before the replay reads it, and this happens even without a context.
    m_batch.finishRecording();
    if (context != nullptr)
    {
        Renderer2DReplay replay(*context, *graphics, m_batch, m_spriteLayout, m_spriteConstants);
        const int32 drawCalls = replay.run(m_commands);
        E::GetProfiler()->addDrawCalls2D(drawCalls);
    }
    // Both are cleared only after the replay, which reads them. Without a context the recorded
    // draws are dropped here undrawn.
    resetCommandList();
    m_batch.reset();
}

// Discards what was recorded since the last flush without drawing it.
void CD3D11Renderer2D::reset()
{
    resetCommandList();
    m_batch.reset();
}

void CD3D11Renderer2D::resetCommandList()
{
    // The back buffer is fetched anew at each reset, so a new list starts on the current one.
    m_commands.reset(E::GetGraphics()->getRenderTarget().getBackBuffer());
}

void CD3D11Renderer2D::pushTransform(const Mat3x2& transform)
{
    m_transformStack.push_back(transform);
    // The new transform multiplies on the right: pushing A and then B onto an empty stack adds A *
    // B to what was set.
    m_commands.setTransform(m_commands.transform() * transform);
}

void CD3D11Renderer2D::popTransform()
{
    if (m_transformStack.empty())
    {
        return;
    }
    // The product is rebuilt from what remains instead of being divided out, which a transform
    // without an inverse would not allow. With A, B and C pushed, a pop gives A * B.
    m_transformStack.pop_back();
    Mat3x2 combined;
    for (const Mat3x2& transform : m_transformStack)
    {
        combined = combined * transform;
    }
    m_commands.setTransform(combined);
}

void CD3D11Renderer2D::setTransform(const Mat3x2& transform)
{
    // With the stack emptied, a pop that has no push after this call returns early and leaves this
    // transform in place.
    m_transformStack.clear();
    m_commands.setTransform(transform);
}

void CD3D11Renderer2D::setSamplerState(uint32 stage, uint32 slot, SamplerState state)
{
    m_commands.setSampler(stage, slot, state);
}

void CD3D11Renderer2D::setTexture(uint32 stage, uint32 slot, const Texture& texture)
{
    m_commands.setTexture(stage, slot, texture);
}

// Colours run clockwise from the top left, while drawCorners wants bottom-left before
// bottom-right, hence index 3 ahead of 2.
void CD3D11Renderer2D::drawRect(const RectEdges& rect, const std::array<Color, 4>& colors)
{
    drawCorners({Vertex2D{rect.left, rect.top, 0.0f, 0.0f, colors[0]},
                 Vertex2D{rect.right, rect.top, 0.0f, 0.0f, colors[1]},
                 Vertex2D{rect.left, rect.bottom, 0.0f, 0.0f, colors[3]},
                 Vertex2D{rect.right, rect.bottom, 0.0f, 0.0f, colors[2]}},
                Renderer2DPixelMode::Colour);
}

void CD3D11Renderer2D::drawRect(const RectEdges& rect, const Color& color)
{
    drawRect(rect, {color, color, color, color});
}

void CD3D11Renderer2D::drawTexturedRect(const Texture& texture, const RectEdges& rect, const RectEdges& uv,
                                        const Color& color)
{
    // The merging path returns false before it has written anything, so the fallback can draw the
    // whole rectangle without doubling it.
    if (!drawTexturedRectMerging(texture, rect, uv, color))
    {
        drawTexturedRectAfterChange(texture, rect, uv, color);
    }
}

// Kept out of line: inlined, its calls would make the merging path save
// and restore registers too.
[[gnu::noinline]] void CD3D11Renderer2D::drawTexturedRectAfterChange(const Texture& texture, const RectEdges& rect,
                                                                     const RectEdges& uv, const Color& color)
{
    // The texture is set before the draw is recorded, so that the draw is recorded with it in
    // place.
    m_commands.setTexture(1, 0, texture);
    drawTexturedRectIn(m_texturePixelModes.of(texture), rect, uv, color);
}

void CD3D11Renderer2D::drawTexturedRects(const Texture& texture, std::span<const TexturedCell> cells,
                                         const Color& color)
{
    // An empty run leaves the current texture as it was.
    if (cells.empty())
    {
        return;
    }
    // The texture and its pixel mode once for the run: nothing in it can
    // change them.
    m_commands.setTexture(1, 0, texture);
    const Renderer2DPixelMode pixelMode = m_texturePixelModes.of(texture);
    for (const TexturedCell& cell : cells)
    {
        // Each cell reserves its own four vertices and six indices, so a long run may cross into a
        // new batch; a cell the batch refuses is skipped and the next still tried.
        drawTexturedRectIn(pixelMode, cell.rect, cell.uv, color);
    }
}

void CD3D11Renderer2D::drawTexturedQuad(const Texture& texture, const Float2& p0, const Float2& p1, const Float2& p2,
                                        const Float2& p3, const RectEdges& uv, const Color& color)
{
    m_commands.setTexture(1, 0, texture);
    // The points go clockwise: p0 takes the left top of uv, p1 the right top, p2 the right bottom
    // and p3 the left bottom. The quad is split along p1 to p3, which shows in the texture when
    // its shape is not a parallelogram.
    drawTexturedCornersIn(m_texturePixelModes.of(texture), p0, p1, p2, p3, uv, color);
}

} // namespace sorv
