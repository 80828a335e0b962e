// The swap chain, adapters and threads on the OpenGL back end.
#include "GLFixture.hpp"

#include <thread>

namespace sorv::platform::gpu::test {
namespace {

using ::testing::ElementsAre;

class GLSwapChainTest : public GLFixture
{
protected:
    // Reaches the factory by way of the device's own adapter, so the swap chain comes from the
    // same factory as the device's adapter. A step that fails is recorded and gives null, which
    // callers have to assert on before use.
    std::shared_ptr<SwapChain> makeSwapChain()
    {
        auto adapter = device->adapter().object;
        auto factory = adapter ? adapter->parent().object : nullptr;
        EXPECT_TRUE(factory);
        if (!factory)
        {
            return nullptr;
        }
        SwapChainDesc desc;
        desc.bufferDesc = {WindowWidth, WindowHeight, {0, 1}, Format::R8G8B8A8_Unorm, 0, ModeScaling::Unspecified};
        desc.bufferUsage = BufferUsage::ShaderInput | BufferUsage::RenderTargetOutput;
        desc.outputWindow = window().native();
        Created<SwapChain> created = factory->createSwapChain(device, desc);
        EXPECT_TRUE(created) << std::hex << Code(created.result);
        return created.object;
    }
};

// Orientation is checked twice, in the back buffer and then in the window after present. Only the
// top left quarter is green on red, so an image flipped either way puts green in a different
// corner.
TEST_F(GLSwapChainTest, BackBufferAndWindowKeepTopLeftAtTopLeft)
{
    auto swapChain = makeSwapChain();
    ASSERT_TRUE(swapChain);
    auto backBuffer = swapChain->getBuffer(0).object;
    ASSERT_TRUE(backBuffer);
    EXPECT_EQ(backBuffer->desc().width, static_cast<std::uint32_t>(WindowWidth));
    auto view = device->createRenderTargetView(backBuffer, nullptr).object;
    context->clearRenderTargetView(*view, {1, 0, 0, 1});
    context->omSetRenderTargets(std::array{view}, nullptr);
    bindPipeline(ColorPixelShader, WindowWidth, WindowHeight);
    drawTriangles(rectangle(0, 0, WindowWidth / 2, WindowHeight / 2, Green));

    const std::vector<std::uint8_t> captured = readBack(backBuffer);
    EXPECT_THAT(pixelAt(captured, WindowWidth, 0, 0), ElementsAre(0, 255, 0, 255));
    EXPECT_THAT(pixelAt(captured, WindowWidth, WindowWidth - 1, WindowHeight - 1), ElementsAre(255, 0, 0, 255));

    ASSERT_EQ(swapChain->present(0, 0), Result::Ok);
    int width = 0;
    int height = 0;
    // The call fills in the size, which is asserted before the pixels are indexed because pixelAt
    // takes WindowWidth as the row length.
    const std::vector<std::uint8_t> shown = window().readShownPixels(width, height);
    ASSERT_EQ(width, WindowWidth);
    ASSERT_EQ(height, WindowHeight);
    EXPECT_THAT(pixelAt(shown, WindowWidth, 1, 1), ElementsAre(0, 255, 0, 255));
    // These two pin the corner of the green quarter exactly: (31, 23) is its last pixel and (32,
    // 24) the first beyond it. The next one, (1, 47), would be green if the rows were shown bottom
    // first.
    EXPECT_THAT(pixelAt(shown, WindowWidth, WindowWidth / 2 - 1, WindowHeight / 2 - 1), ElementsAre(0, 255, 0, 255));
    EXPECT_THAT(pixelAt(shown, WindowWidth, WindowWidth / 2, WindowHeight / 2), ElementsAre(255, 0, 0, 255));
    EXPECT_THAT(pixelAt(shown, WindowWidth, 1, WindowHeight - 1), ElementsAre(255, 0, 0, 255));
}

TEST_F(GLSwapChainTest, SrgbTargetsShowTheirStoredValues)
{
    // Present copies; the window must not encode what was already encoded.
    auto swapChain = makeSwapChain();
    ASSERT_TRUE(swapChain);
    {
        // The block ends the hold on the buffer and its view before present.
        auto backBuffer = swapChain->getBuffer(0).object;
        auto view = device->createRenderTargetView(backBuffer, nullptr).object;
        context->clearRenderTargetView(*view, {0.5f, 0.5f, 0.5f, 1.0f});
    }
    ASSERT_EQ(swapChain->present(0, 0), Result::Ok);
    int width = 0;
    int height = 0;
    const auto pixel = pixelAt(window().readShownPixels(width, height), WindowWidth, 3, 3);
    // A clear to 0.5 stores 127 or 128. Encoding that value as sRGB once more on its way to the
    // window would give about 188, far outside the tolerance.
    EXPECT_NEAR(pixel[0], 128, 1);
    EXPECT_NEAR(pixel[2], 128, 1);
}

TEST_F(GLSwapChainTest, BuffersResizeOnlyOnceNothingHoldsThem)
{
    auto swapChain = makeSwapChain();
    ASSERT_TRUE(swapChain);
    // The buffer returned by getBuffer is a temporary, so after this statement the test holds it
    // only through the view. That is enough to make the resize fail.
    auto view = device->createRenderTargetView(swapChain->getBuffer(0).object, nullptr).object;
    EXPECT_EQ(swapChain->resizeBuffers(1, 32, 16, Format::Unknown, 0), Result::InvalidCall);
    view.reset();
    // Format::Unknown keeps the present format, which the check on the resized buffer confirms.
    ASSERT_EQ(swapChain->resizeBuffers(1, 32, 16, Format::Unknown, 0), Result::Ok);
    auto resized = swapChain->getBuffer(0).object;
    EXPECT_EQ(resized->desc().width, 32u);
    EXPECT_EQ(resized->desc().height, 16u);
    EXPECT_EQ(resized->desc().format, Format::R8G8B8A8_Unorm);
    // A smaller buffer is stretched over the window.
    view = device->createRenderTargetView(resized, nullptr).object;
    context->clearRenderTargetView(*view, {0, 0, 1, 1});
    EXPECT_EQ(swapChain->present(1, 0), Result::Ok);
}

// What is expected of a hardware device follows from the adapter's software flag, so the test
// holds on a machine with a GPU and on one with a CPU renderer alone.
TEST_F(GLSwapChainTest, OneAdapterPerRendererAndHardwareOnlyOnAGpu)
{
    ASSERT_EQ(backend().loadDeviceLibrary(), LoadStatus::Loaded);
    ASSERT_EQ(backend().loadFactoryLibrary(), LoadStatus::Loaded);
    auto factory = backend().createFactory().object;
    ASSERT_TRUE(factory);
    Created<Adapter> adapter = factory->enumAdapter(0);
    ASSERT_TRUE(adapter);
    EXPECT_EQ(factory->enumAdapter(1).result, Result::NotFound);
    const AdapterDesc desc = adapter.object->desc();
    EXPECT_FALSE(desc.description.empty());
    std::vector<ModeDesc> modes;
    ASSERT_EQ(adapter.object->enumOutput(0).object->getDisplayModeList(Format::R8G8B8A8_Unorm, &modes), Result::Ok);
    EXPECT_FALSE(modes.empty());

    const bool software = (desc.flags & AdapterFlag::Software) != 0;
    const FeatureLevel levels[] = {FeatureLevel::Level_11_0, FeatureLevel::Level_10_1, FeatureLevel::Level_10_0};
    // Either outcome is valid here, so the result is compared with the flag rather than asserted,
    // and the object may be null from here on.
    Created<Device> hardware = backend().createDevice(nullptr, DriverType::Hardware, 0, levels);
    EXPECT_EQ(Succeeded(hardware.result), !software);
    // The reason names the renderer; a device made leaves none.
    EXPECT_EQ(backend().deviceFailure(),
              software ? "the renderer \"" + desc.description + "\" is the CPU renderer, no hardware device" : "");
    Created<Device> onAdapter = backend().createDevice(adapter.object, DriverType::Unknown, 0, levels);
    ASSERT_TRUE(onAdapter);
    EXPECT_EQ(onAdapter.object->featureLevel(), FeatureLevel::Level_11_0);
    std::uint32_t quality = 0;
    EXPECT_EQ(onAdapter.object->checkMultisampleQualityLevels(Format::R8G8B8A8_Unorm, 1, &quality), Result::Ok);
    EXPECT_EQ(quality, 1u);
    // An unsupported sample count is no error: the call still succeeds and reports zero levels.
    // The variable held 1 from the call before, so the zero must have been written by this one.
    EXPECT_EQ(onAdapter.object->checkMultisampleQualityLevels(Format::R8G8B8A8_Unorm, 3, &quality), Result::Ok);
    EXPECT_EQ(quality, 0u);
    onAdapter.object.reset();
    hardware.object.reset();
    // A thread has one current GL context at a time, and the devices made above may have taken the
    // place of the fixture's. It is made current again so that teardown finds it as SetUp left it.
    ASSERT_TRUE(device->makeCurrent());
}

TEST_F(GLSwapChainTest, DeviceMovesToAnotherThreadAndBack)
{
    auto target = makeTarget(2, 2);
    auto droppedElsewhere = makeTarget(2, 2);
    // A GL context can be current on one thread at a time, so this thread must let go before the
    // other can take it. The worker does the same before it ends, which lets this thread have it
    // back further down.
    device->releaseCurrent();

    std::vector<std::uint8_t> pixels;
    std::thread application(
        [&]
        {
            ASSERT_TRUE(device->makeCurrent());
            context->clearRenderTargetView(*target.view, {0, 0, 1, 1});
            pixels = readBack(target.texture);
            device->releaseCurrent();
        });
    application.join();
    EXPECT_THAT(pixelAt(pixels, 2, 1, 1), ElementsAre(0, 0, 255, 255));

    // Objects may go on a thread the device is not current on; their names
    // are deleted at the device's next piece of work.
    std::thread([dropped = std::move(droppedElsewhere)]() mutable { dropped = {}; }).join();
    // Taking the device back and clearing gives it work to do after the drop, and the read shows
    // that the target still held is unharmed.
    ASSERT_TRUE(device->makeCurrent());
    context->clearRenderTargetView(*target.view, {0, 1, 0, 1});
    EXPECT_THAT(pixelAt(readBack(target.texture), 2, 0, 0), ElementsAre(0, 255, 0, 255));
}

TEST_F(GLSwapChainTest, AThreadThatEndsGivesTheDeviceBack)
{
    device->releaseCurrent();
    bool taken = false;
    // The thread ends without calling releaseCurrent, unlike the worker in the test before.
    std::thread([&] { taken = device->makeCurrent(); }).join();
    ASSERT_TRUE(taken);
    // Having been taken elsewhere does not make the device current here; this thread has to ask
    // for it, and must succeed although nobody released it.
    EXPECT_FALSE(device->isCurrent());
    EXPECT_TRUE(device->makeCurrent());
    EXPECT_TRUE(device->isCurrent());
}

TEST_F(GLSwapChainTest, ADeviceCurrentNowhereCanStillBeDropped)
{
    // Framebuffers and a linked program exist, as after any frame.
    Target target = makeTarget(4, 4);
    context->omSetRenderTargets(std::array{target.view}, nullptr);
    bindPipeline(ColorPixelShader, 4, 4);
    drawTriangles(rectangle(0, 0, 4, 4, {0, 255, 0, 255}));
    device->releaseCurrent();
    // No GL call may happen now: without a current context it would abort.
    target = {};
    // The pointer would dangle once the device is gone, so it is cleared first and fetched again
    // from the new device.
    context = nullptr;
    device.reset();
    // The window takes a new device as before.
    const FeatureLevel levels[] = {FeatureLevel::Level_11_0};
    // No diagnostic handler is set on this device, so the check at teardown covers the first
    // device's messages only. The shared pipeline was bound on the first device too, which is why
    // the rest of the test clears and reads but does not draw.
    device = backend().createDevice(nullptr, DriverType::Warp, 0, levels).object;
    ASSERT_TRUE(device);
    context = &device->immediateContext();
    target = makeTarget(2, 2);
    context->clearRenderTargetView(*target.view, {0, 0, 1, 1});
    EXPECT_THAT(pixelAt(readBack(target.texture), 2, 1, 1), ElementsAre(0, 0, 255, 255));
}

TEST_F(GLSwapChainTest, ContextRefusesWorkOnAThreadItIsNotCurrentOn)
{
    auto target = makeTarget(2, 2);
    context->clearRenderTargetView(*target.view, {1, 1, 1, 1});
    // The join comes before the list is read, so the message the worker adds is complete and no
    // two threads touch the list at once.
    std::thread([&] { context->clearRenderTargetView(*target.view, {0, 0, 0, 0}); }).join();
    EXPECT_THAT(diagnostics, ElementsAre("device context used on a thread it is not current on"));
    // The message was expected, and TearDown would fail the test if it stayed in the list. The
    // read that follows shows white, so the refused clear to zero changed nothing.
    diagnostics.clear();
    EXPECT_THAT(pixelAt(readBack(target.texture), 2, 0, 0), ElementsAre(255, 255, 255, 255));
}

} // namespace
} // namespace sorv::platform::gpu::test
