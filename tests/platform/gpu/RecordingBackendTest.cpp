/*
 * Checks a device layer that keeps a record of its calls: creation, presenting, copying and state
 * setting are driven as a renderer would, and the results are compared with Direct3D's rules. Most
 * tests act on a device, swap chain or context and then read the backend's recorder, which files
 * calls by kind with their arguments as numbers. A failure has to be injected into the recorder
 * before the call it should hit. Tests that need other adapters, feature levels or sample counts
 * build a second backend from a RecordingSetup.
 */
#include "platform/gpu/RecordingBackend.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace sorv::platform::gpu {
namespace {

using ::testing::ElementsAre;

// Highest first, and with 10.1 in the middle, so that a setup limited to 10.1 has one level to
// pass over and a lower one it must not settle for.
constexpr FeatureLevel Levels[] = {FeatureLevel::Level_11_0, FeatureLevel::Level_10_1, FeatureLevel::Level_10_0};

// Each test gets its own backend, so records and injected failures do not carry over.
class RecordingBackendTest : public ::testing::Test
{
protected:
    // The creation is itself recorded, so a test that counts device tries has to call the backend
    // directly.
    std::shared_ptr<Device> makeDevice()
    {
        Created<Device> created = backend.createDevice(nullptr, DriverType::Hardware, 0, Levels);
        EXPECT_TRUE(created);
        return created.object;
    }

    std::shared_ptr<SwapChain> makeSwapChain(const std::shared_ptr<Device>& device)
    {
        // The factory is reached through the device's own adapter, as DXGI expects a swap chain to
        // come from the factory behind its device.
        auto factory = device->adapter().object->parent().object;
        // Only size and usage are set; the format and the rest keep their defaults.
        SwapChainDesc desc;
        desc.bufferDesc.width = 640;
        desc.bufferDesc.height = 480;
        desc.bufferUsage = BufferUsage::ShaderInput | BufferUsage::RenderTargetOutput;
        return factory->createSwapChain(device, desc).object;
    }

    RecordingBackend backend;
};

TEST_F(RecordingBackendTest, DeviceTriesAreRecordedAndFailAsInjected)
{
    // The next two tries fail with the default result, and the third goes through.
    backend.recorder().fail(Call::CreateDevice, 2);
    auto factory = backend.createFactory().object;
    auto adapter = factory->enumAdapter(0).object;
    EXPECT_EQ(backend.createDevice(adapter, DriverType::Unknown, 0, Levels).result, Result::Fail);
    EXPECT_EQ(backend.createDevice(adapter, DriverType::Unknown, 9, Levels).result, Result::Fail);
    Created<Device> third = backend.createDevice(nullptr, DriverType::Warp, 0, Levels);
    ASSERT_TRUE(third);
    EXPECT_EQ(third.object->featureLevel(), FeatureLevel::Level_11_0);

    const auto tries = backend.recorder().calls(Call::CreateDevice);
    ASSERT_EQ(tries.size(), 3u);
    // The values are the adapter, the driver type and the flags. The adapter listed at 0 gives 0
    // and a null one gives -1; Unknown is 0 and Warp is 5. Failed tries are recorded like the
    // successful one.
    EXPECT_THAT(tries[0].values, ElementsAre(0, 0, 0));
    EXPECT_THAT(tries[1].values, ElementsAre(0, 0, 9));
    EXPECT_THAT(tries[2].values, ElementsAre(-1, 5, 0));
}

TEST_F(RecordingBackendTest, DeviceGetsTheHighestRequestedLevelItSupports)
{
    RecordingSetup setup;
    setup.featureLevel = FeatureLevel::Level_10_1;
    RecordingBackend older(setup);
    EXPECT_EQ(older.createDevice(nullptr, DriverType::Hardware, 0, Levels).object->featureLevel(),
              FeatureLevel::Level_10_1);
    const FeatureLevel onlyEleven[] = {FeatureLevel::Level_11_0};
    // No requested level is within reach, which has a result of its own, distinct from the
    // injected Fail.
    EXPECT_EQ(older.createDevice(nullptr, DriverType::Hardware, 0, onlyEleven).result, Result::Unsupported);
    // An adapter goes with the driver type Unknown only.
    auto adapter = older.createFactory().object->enumAdapter(0).object;
    EXPECT_EQ(older.createDevice(adapter, DriverType::Hardware, 0, Levels).result, Result::InvalidArg);
}

TEST_F(RecordingBackendTest, AdaptersAreListedUntilNotFound)
{
    RecordingSetup setup;
    // 4096 << 20 is 2^32, one more than 32 bits can hold, so the shift needs ull. The check below
    // also proves that the size is not cut to 32 bits on its way out.
    setup.adapters = {AdapterDesc{"small", 0x8086, 1, 128u << 20}, AdapterDesc{"large", 0x10DE, 2, 4096ull << 20}};
    RecordingBackend twoAdapters(setup);
    auto factory = twoAdapters.createFactory().object;
    EXPECT_EQ(factory->enumAdapter(0).object->desc().description, "small");
    EXPECT_EQ(factory->enumAdapter(1).object->desc().dedicatedVideoMemory, 4096ull << 20);
    // One past the last of two adapters: this result is what ends a caller's enumeration.
    EXPECT_EQ(factory->enumAdapter(2).result, Result::NotFound);
    twoAdapters.recorder().fail(Call::CreateFactory);
    EXPECT_EQ(twoAdapters.createFactory().result, Result::Fail);
}

TEST_F(RecordingBackendTest, PresentAndResizeRecordTheirArgumentsAndFailOnDemand)
{
    auto device = makeDevice();
    auto swapChain = makeSwapChain(device);
    ASSERT_TRUE(swapChain);
    EXPECT_EQ(swapChain->present(1, 0), Result::Ok);
    // Counted injections wear off: this one hits a single present. failAlways below keeps hitting,
    // hence the two equal checks after it.
    backend.recorder().fail(Call::Present, 1, Result::Occluded);
    EXPECT_EQ(swapChain->present(0, 0), Result::Occluded);
    backend.recorder().failAlways(Call::Present, Result::DeviceRemoved);
    EXPECT_EQ(swapChain->present(1, 0), Result::DeviceRemoved);
    EXPECT_EQ(swapChain->present(1, 0), Result::DeviceRemoved);
    const auto presents = backend.recorder().calls(Call::Present);
    // All four presents are on record, the three failed ones included.
    ASSERT_EQ(presents.size(), 4u);
    EXPECT_THAT(presents[1].values, ElementsAre(0, 0));

    // Without a count one call fails, so the same resize succeeds on the second try.
    backend.recorder().fail(Call::ResizeBuffers);
    EXPECT_EQ(swapChain->resizeBuffers(1, 800, 600, Format::R8G8B8A8_Unorm, 2), Result::Fail);
    ASSERT_EQ(swapChain->resizeBuffers(1, 800, 600, Format::R8G8B8A8_Unorm, 2), Result::Ok);
    // The arguments in the order of the call, with the format as its DXGI number, 28.
    EXPECT_THAT(backend.recorder().calls(Call::ResizeBuffers).back().values, ElementsAre(1, 800, 600, 28, 2));
    EXPECT_EQ(swapChain->getBuffer(0).object->desc().width, 800u);
}

TEST_F(RecordingBackendTest, BuffersResizeOnlyWhenNoViewOfThemIsHeld)
{
    auto device = makeDevice();
    auto swapChain = makeSwapChain(device);
    // The buffer is passed as a temporary, so afterwards the view is the test's one hold on it.
    auto view = device->createRenderTargetView(swapChain->getBuffer(0).object, nullptr).object;
    ASSERT_TRUE(view);
    // The refused resize must change nothing: the width below is still 640.
    EXPECT_EQ(swapChain->resizeBuffers(1, 320, 200, Format::Unknown, 0), Result::InvalidCall);
    EXPECT_EQ(swapChain->getBuffer(0).object->desc().width, 640u);
    view.reset();
    EXPECT_EQ(swapChain->resizeBuffers(1, 320, 200, Format::Unknown, 0), Result::Ok);
    // Format::Unknown means keep the present format.
    EXPECT_EQ(swapChain->getBuffer(0).object->desc().format, Format::R8G8B8A8_Unorm);
}

TEST_F(RecordingBackendTest, StagingCopiesAndMapsMoveTheBytes)
{
    auto device = makeDevice();
    DeviceContext& context = device->immediateContext();
    Texture2DDesc desc;
    desc.width = 2;
    desc.height = 2;
    desc.format = Format::R8G8B8A8_Unorm;
    desc.bindFlags = BindFlag::RenderTarget;
    auto target = device->createTexture2D(desc, {}).object;
    // The description is reused, so size and format match as copyResource requires. A staging
    // texture must have no bind flags.
    desc.bindFlags = 0;
    desc.usage = Usage::Staging;
    desc.cpuAccessFlags = CpuAccess::Read;
    auto staging = device->createTexture2D(desc, {}).object;
    // Byte 5 lies in the second pixel of the first row (bytes 4 to 7), so the check below covers
    // more than the start of the memory.
    RecordedMemory(*target)[5] = 0x42;

    context.copyResource(*staging, *target);
    MappedSubresource mapped;
    ASSERT_EQ(context.map(*staging, 0, MapType::Read, 0, &mapped), Result::Ok);
    // Two pixels of 4 bytes each, with no padding.
    EXPECT_EQ(mapped.rowPitch, 8u);
    EXPECT_EQ(static_cast<const std::uint8_t*>(mapped.data)[5], 0x42);
    context.unmap(*staging, 0);
    // Mapping for writing needs write access; a GPU texture cannot be mapped.
    EXPECT_EQ(context.map(*staging, 0, MapType::Write, 0, &mapped), Result::InvalidArg);
    EXPECT_EQ(context.map(*target, 0, MapType::Read, 0, &mapped), Result::InvalidArg);
    backend.recorder().fail(Call::Map, 1, Result::WasStillDrawing);
    EXPECT_EQ(context.map(*staging, 0, MapType::Read, MapFlag::DoNotWait, &mapped), Result::WasStillDrawing);
    // Subresource 0, Read as 1 and the DoNotWait flag. The last record is the map that was made to
    // fail.
    EXPECT_THAT(backend.recorder().calls(Call::Map).back().values, ElementsAre(0, 1, 0x100000));
}

TEST_F(RecordingBackendTest, SettersAndClearsAreRecordedWithTheirObjects)
{
    auto device = makeDevice();
    DeviceContext& context = device->immediateContext();
    auto blend = device->createBlendState(BlendDesc{}).object;
    context.omSetBlendState(blend, {0, 0, 0, 0}, 0xFFFFFFFF);
    // The same state again: the context drops no repeats, so the count below is 2 and redundant
    // calls stay visible.
    context.omSetBlendState(blend, {0, 0, 0, 0}, 0xFFFFFFFF);
    EXPECT_EQ(backend.recorder().count(Call::OmSetBlendState), 2);
    EXPECT_EQ(context.state().blend, blend);

    auto swapChain = makeSwapChain(device);
    auto view = device->createRenderTargetView(swapChain->getBuffer(0).object, nullptr).object;
    context.clearRenderTargetView(*view, {0.25f, 0.5f, 0.75f, 1.0f});
    const CallRecord clear = backend.recorder().calls(Call::ClearRenderTargetView).at(0);
    EXPECT_EQ(clear.object, view.get());
    // These four fractions are exact in binary, so they can be compared for equality after the
    // change from float to double.
    EXPECT_THAT(clear.values, ElementsAre(0.25, 0.5, 0.75, 1.0));
}

TEST_F(RecordingBackendTest, CallsFromAThreadTheDeviceIsNotCurrentOnAreCounted)
{
    auto device = makeDevice();
    // A new device is current on the thread that made it, and must be released before another
    // thread can take it.
    device->releaseCurrent();
    std::thread(
        [&]
        {
            ASSERT_TRUE(device->makeCurrent());
            device->immediateContext().flush();
            device->releaseCurrent();
        })
        .join();
    EXPECT_EQ(backend.recorder().wrongThreadCalls(), 0);
    // This thread gave the device up and has not taken it back, so the call is counted as wrong.
    device->immediateContext().flush();
    EXPECT_EQ(backend.recorder().wrongThreadCalls(), 1);
    ASSERT_TRUE(device->makeCurrent());
    // The main thread holds the device again, so another thread's request is refused.
    std::thread([&] { EXPECT_FALSE(device->makeCurrent()); }).join();
}

TEST_F(RecordingBackendTest, MultisampleLevelsComeFromTheSetup)
{
    RecordingSetup setup;
    setup.multisampleLevels = {{{Format::R8G8B8A8_Unorm, 4}, 8}};
    RecordingBackend backendWithSamples(setup);
    auto device = backendWithSamples.createDevice(nullptr, DriverType::Hardware, 0, Levels).object;
    // Starts at a value no check expects, so a result left unwritten would show.
    std::uint32_t levels = 99;
    EXPECT_EQ(device->checkMultisampleQualityLevels(Format::R8G8B8A8_Unorm, 4, &levels), Result::Ok);
    EXPECT_EQ(levels, 8u);
    // A pair missing from the setup is no error: the call succeeds and reports 0 levels. One
    // sample per pixel gives 1 level even without an entry, as the last check shows.
    EXPECT_EQ(device->checkMultisampleQualityLevels(Format::D32_Float_S8X24_Uint, 4, &levels), Result::Ok);
    EXPECT_EQ(levels, 0u);
    EXPECT_EQ(device->checkMultisampleQualityLevels(Format::D32_Float_S8X24_Uint, 1, &levels), Result::Ok);
    EXPECT_EQ(levels, 1u);
}

} // namespace
} // namespace sorv::platform::gpu
