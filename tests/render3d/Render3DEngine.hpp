#pragma once
// The test engine with the real graphics component on the recording back
// end, and with it the program's mesh, primitive and model components, in a
// scratch folder that is the working directory. Components can be replaced
// before the engine is made.

#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/CD3D11.hpp"
#include "engine/render3d/ISorvantMesh.hpp"
#include "engine/render3d/ISorvantModel.hpp"
#include "engine/render3d/ISorvantPrimitive.hpp"
#include "platform/gpu/RecordingBackend.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <functional>
#include <memory>

namespace sorv::test {

class Render3DEngine
{
public:
    explicit Render3DEngine(const std::function<void(TestEngine&)>& configure = {})
        : folder(NewScratchFolder()), m_directory(folder)
    {
        test.backends.graphics = [this] { return GraphicsPlatform{backend, platform::gpu::NativeWindow{}}; };
        test.useReal<ISorvantGraphics>();
        if (configure)
        {
            configure(test);
        }
        test.create();
        SorvantEngine::GetConfig()->init();
    }
    ~Render3DEngine() { test.destroy(); }

    // The graphics start, with the mesh, primitive and model components.
    bool start() { return SorvantEngine::GetGraphics()->init(); }

    ISorvantMesh& meshes() { return *SorvantEngine::GetMesh(); }
    ISorvantPrimitive& primitives() { return *SorvantEngine::GetPrimitive(); }
    ISorvantModel& models() { return *SorvantEngine::GetModel(); }
    platform::gpu::Recorder& recorder() { return backend->recorder(); }
    const platform::gpu::PipelineState& bound()
    {
        return SorvantEngine::GetGraphics()->getDevice().getContext()->state();
    }
    int creations() const { return test.profiler->assetCreations; }
    int releases() const { return test.profiler->assetReleases; }
    const LogCapture& log() const { return test.log; }
    // How many logged lines at the level are exactly the text.
    int linesOf(LogLevel level, StringView text) const
    {
        int count = 0;
        for (const LoggedLine& line : test.log.lines())
        {
            count += line.level == level && line.text == text ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<platform::gpu::RecordingBackend> backend = std::make_shared<platform::gpu::RecordingBackend>();
    const std::filesystem::path folder;
    TestEngine test;

private:
    WorkingDirectoryScope m_directory;
};

} // namespace sorv::test
