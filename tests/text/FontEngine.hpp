#pragma once
// An engine for the font component's tests: the real font component on the
// fake face (or on FreeType with registered faces only), the real texture
// component on the recording device, and a 2D renderer that captures the
// textured rectangles the text draws.

#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/CD3D11.hpp"
#include "engine/graphics/ISorvantTexture.hpp"
#include "engine/text/CFont.hpp"
#include "engine/text/Font.hpp"
#include "platform/fonts/FakeFontBackend.hpp"
#include "platform/gpu/RecordingBackend.hpp"
#include "tests/support/CapturingRenderer2D.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <memory>
#include <span>
#include <vector>

namespace sorv::test {

class FontEngine
{
public:
    // realFaces: FreeType with the registered faces only, in place of the fake.
    explicit FontEngine(bool realFaces = false)
        : m_folder(NewScratchFolder()), m_directory(std::make_unique<WorkingDirectoryScope>(m_folder)),
          m_backend(std::make_shared<platform::gpu::RecordingBackend>(platform::gpu::RecordingSetup{}))
    {
        test.factories.set<ISorvantGraphics>(
            [this] {
                return new CD3D11([this] { return GraphicsPlatform{m_backend, platform::gpu::NativeWindow{}}; });
            });
        test.factories.set<ISorvantRenderer2D>([this] { return renderer = new CapturingRenderer2D(); });
        if (realFaces)
        {
            test.factories.set<ISorvantFont>(
                [] { return new CFont([] { return platform::fonts::MakeFreeTypeBackend(true); }); });
        }
        test.create();
        SorvantEngine::GetConfig()->init();
        graphicsStarted = SorvantEngine::GetGraphics()->init();
    }
    ~FontEngine()
    {
        test.destroy();
        m_directory.reset();
    }

    bool startFonts() { return fonts().init(); }
    ISorvantFont& fonts() { return *SorvantEngine::GetFont(); }
    platform::fonts::FakeFontState& face() { return *test.fontFace; }
    std::vector<CapturingRenderer2D::TexturedRect>& drawn() { return renderer->texturedRects; }

    // The texels of a texture as the recording device holds them.
    std::span<uint8> texels(const Texture& texture)
    {
        return platform::gpu::RecordedMemory(*SorvantEngine::GetTexture()->getTexture(texture.id()));
    }

    TestEngine test;
    CapturingRenderer2D* renderer = nullptr;
    bool graphicsStarted = false;

private:
    std::filesystem::path m_folder;
    std::unique_ptr<WorkingDirectoryScope> m_directory;
    std::shared_ptr<platform::gpu::Backend> m_backend;
};

} // namespace sorv::test
