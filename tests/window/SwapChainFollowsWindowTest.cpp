// The window's client size reaching the swap chain: the window component on
// the scripted window system and the graphics component on the recording
// back end, in a started engine.
#include "engine/core/System.hpp"
#include "engine/graphics/CD3D11.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/window/CWindow.hpp"
#include "engine/window/Window.hpp"
#include "platform/gpu/RecordingBackend.hpp"
#include "platform/window/ScriptedWindowBackend.hpp"
#include "tests/support/TestEngine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sorv;
using ::testing::ElementsAre;
namespace gpu = platform::gpu;
using platform::window::InputEvent;
using platform::window::InputEventKind;

namespace {

class SwapChainFollowsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_engine.useReal<ISorvantGraphics>();
        ASSERT_TRUE(m_engine.startWithWindow());
        m_script = m_engine.script;
        recorder().clear();
    }

    void TearDown() override { EXPECT_EQ(recorder().wrongThreadCalls(), 0); }

    bool frame() { return m_engine.frame(); }

    gpu::Recorder& recorder() { return m_engine.gpu->recorder(); }
    Size targetSize() { return SorvantEngine::GetGraphics()->getRenderTarget().getTargetSize(); }

    test::TestEngine m_engine;
    platform::window::ScriptedWindowBackend* m_script = nullptr;
};

TEST_F(SwapChainFollowsWindowTest, SeveralSizeChangesInOneFrameGiveOneResizeToTheLastSize)
{
    // The user drags the window's edge: the window system reports each size.
    m_script->setClientSize(800, 600);
    m_script->setClientSize(900, 700);
    m_script->setClientSize(1024, 768);
    ASSERT_TRUE(frame());
    const auto resizes = recorder().calls(gpu::Call::ResizeTarget);
    ASSERT_EQ(resizes.size(), 1u);
    EXPECT_THAT(resizes[0].values, ElementsAre(1024, 768));
    EXPECT_EQ(recorder().count(gpu::Call::ResizeBuffers), 1);
    EXPECT_EQ(targetSize(), (Size{1024, 768}));
    EXPECT_EQ(Window::Size(), (Size{1024, 768}));

    ASSERT_TRUE(frame());
    EXPECT_EQ(recorder().count(gpu::Call::ResizeTarget), 1) << "the request was taken";
}

TEST_F(SwapChainFollowsWindowTest, AResizeByTheProgramReachesTheSwapChainOnTheNextFrame)
{
    // The client size is reported at once; the buffers follow when the
    // window system confirms it.
    Window::Resize(1024, 768, false);
    EXPECT_EQ(Window::Size(), (Size{1024, 768}));
    EXPECT_EQ(targetSize(), (Size{640, 480}));
    ASSERT_TRUE(frame());
    const auto resizes = recorder().calls(gpu::Call::ResizeTarget);
    ASSERT_EQ(resizes.size(), 1u);
    EXPECT_THAT(resizes[0].values, ElementsAre(1024, 768));
    EXPECT_EQ(targetSize(), (Size{1024, 768}));
}

TEST_F(SwapChainFollowsWindowTest, ASizeReportWithTheSameSizeResizesNothing)
{
    InputEvent sameSize;
    sameSize.kind = InputEventKind::SizeChanged;
    sameSize.x = 640;
    sameSize.y = 480;
    m_script->queue(sameSize);
    ASSERT_TRUE(frame());
    // Minimising and restoring reports the unchanged size on the restore.
    SorvantEngine::GetWindow()->minimize();
    ASSERT_TRUE(frame());
    SorvantEngine::GetWindow()->restore();
    ASSERT_TRUE(frame());
    EXPECT_EQ(recorder().count(gpu::Call::ResizeTarget), 0);
    EXPECT_EQ(recorder().count(gpu::Call::ResizeBuffers), 0);
    EXPECT_EQ(targetSize(), (Size{640, 480}));
}

TEST_F(SwapChainFollowsWindowTest, AFailedResizeIsLoggedAndEndsTheFrameLoop)
{
    recorder().fail(gpu::Call::ResizeBuffers);
    m_script->setClientSize(800, 600);
    EXPECT_FALSE(frame());
    EXPECT_TRUE(m_engine.log.contains(LogLevel::Fail,
                                      u"Core11SwapChain::resizeTarget() : m_swapChain->ResizeBuffers() failed."));
    EXPECT_TRUE(m_engine.log.contains(LogLevel::Error, u"SorvantEngine::GetGraphics()->resizeBuffers"));
}

} // namespace
