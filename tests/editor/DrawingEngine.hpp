#pragma once
// An engine for the chart's drawing: the real graphics, texture, 2D
// renderer and font components on the recording device and the fonts' fake
// face, in a folder of the test's own.

#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/CD3D11.hpp"
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "engine/text/ISorvantFont.hpp"
#include "platform/gpu/RecordingBackend.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <memory>

namespace sorv::test {

class DrawingEngine
{
public:
    DrawingEngine()
        : m_folder(NewScratchFolder()), m_directory(std::make_unique<WorkingDirectoryScope>(m_folder)),
          m_backend(std::make_shared<platform::gpu::RecordingBackend>(platform::gpu::RecordingSetup{}))
    {
        test.factories.set<ISorvantGraphics>(
            [this] {
                return new CD3D11([this] { return GraphicsPlatform{m_backend, platform::gpu::NativeWindow{}}; });
            });
        test.create();
        SorvantEngine::GetConfig()->init();
        started = SorvantEngine::GetGraphics()->init() && SorvantEngine::GetFont()->init();
    }
    ~DrawingEngine()
    {
        test.destroy();
        m_directory.reset();
    }

    CD3D11Renderer2D& renderer() { return static_cast<CD3D11Renderer2D&>(*SorvantEngine::GetRenderer2D()); }

    TestEngine test;
    bool started = false;

private:
    std::filesystem::path m_folder;
    std::unique_ptr<WorkingDirectoryScope> m_directory;
    std::shared_ptr<platform::gpu::Backend> m_backend;
};

} // namespace sorv::test
