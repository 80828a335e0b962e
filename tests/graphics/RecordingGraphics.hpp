#pragma once
// The graphics component started on the recording back end, for the tests
// of what it starts: state managers, constant buffers, shaders and input
// layouts.

#include "GraphicsEngine.hpp"

#include "engine/graphics/CD3D11Shader.hpp"
#include "platform/gpu/RecordingBackend.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sorv::test {

class RecordingGraphics : public ::testing::Test
{
protected:
    // Starts the graphics component; the calls of the start are cleared.
    // translator: the shader translator program, when not this build's.
    void start(const std::string& config = {}, platform::gpu::RecordingSetup setup = {},
               const std::string& translator = {})
    {
        backend = std::make_shared<platform::gpu::RecordingBackend>(setup);
        std::function<void(TestEngine&)> configure;
        if (!translator.empty())
        {
            configure = [translator](TestEngine& test)
            { test.factories.set<ISorvantShader>([translator] { return new CD3D11Shader(translator); }); };
        }
        engine = std::make_unique<GraphicsEngine>(backend, platform::gpu::NativeWindow{}, config, configure);
        ASSERT_TRUE(engine->graphics().init());
        recorder().clear();
    }

    void TearDown() override
    {
        if (backend)
        {
            EXPECT_EQ(recorder().wrongThreadCalls(), 0);
        }
        engine.reset();
    }

    ISorvantGraphics& graphics() { return engine->graphics(); }
    platform::gpu::Recorder& recorder() { return backend->recorder(); }
    const platform::gpu::PipelineState& bound() { return graphics().getDevice().getContext()->state(); }
    const LogCapture& log() const { return engine->log(); }
    int releases() const { return engine->test.profiler->assetReleases; }

    // How many logged lines at the level are exactly the text.
    int linesOf(LogLevel level, StringView text) const
    {
        int count = 0;
        for (const LoggedLine& line : log().lines())
        {
            count += line.level == level && line.text == text ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<platform::gpu::RecordingBackend> backend;
    std::unique_ptr<GraphicsEngine> engine;
};

} // namespace sorv::test
