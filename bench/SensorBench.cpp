// The first-generation sensor's frame: CKinectV1::update taking a 640 x 480
// colour frame (B G R A, swapped to R G B A) and a 640 x 480 depth frame
// from a runtime that always has both ready, against memcpy of the same
// bytes into buffers of the same sizes, by turns in one run.
#include "engine/sensors/CKinectV1.hpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

namespace dev = sorv::platform::devices;

constexpr int Width = 640;
constexpr int Height = 480;

// Both streams always ready, their frames lying in buffers of its own.
class ReadyFrames final : public dev::KinectV1Runtime
{
public:
    // Widening Width to std::size_t first makes the whole product std::size_t. The colour buffer
    // gets 640 * 480 * 4 = 1,228,800 bytes and the depth buffer 640 * 480 * 2 = 614,400. The
    // constant fill makes all pixels of a stream alike.
    ReadyFrames() : m_color(std::size_t(Width) * Height * 4, 0x5A), m_depth(std::size_t(Width) * Height * 2, 0x21) {}

    dev::RuntimeLoad load() override { return dev::RuntimeLoad::Loaded; }
    bool sensorCount(std::int32_t& count) override
    {
        count = 1;
        return true;
    }
    bool createSensor(std::int32_t) override { return true; }
    void releaseSensor() override {}
    bool initialize(std::uint32_t) override { return true; }
    void shutdown() override {}
    bool openImageStream(dev::KinectV1Stream, dev::KinectV1ImageType, dev::KinectV1Resolution, std::uint32_t,
                         std::uint32_t) override
    {
        return true;
    }
    bool setImageFrameFlags(dev::KinectV1Stream, std::uint32_t) override { return true; }
    bool frameReady(dev::KinectV1Stream) override { return true; }
    bool nextFrame(dev::KinectV1Stream stream, dev::KinectV1Frame& frame) override
    {
        const bool color = stream == dev::KinectV1Stream::Color;
        // The frame points straight into the member vectors, so handing it over costs no copy, and
        // it stays valid as long as this object lives and the vectors are not resized. The last
        // value is the bytes in a row: 640 * 4 = 2560 for colour, 640 * 2 = 1280 for anything
        // else, which gets the depth buffer.
        frame = {color ? m_color.data() : m_depth.data(), Width, Height, Width * (color ? 4 : 2)};
        return true;
    }
    bool releaseFrame(dev::KinectV1Stream) override { return true; }
    bool setElevationAngle(std::int32_t) override { return true; }
    bool elevationAngle(std::int32_t&) override { return true; }
    bool enableSkeletonTracking(std::uint32_t) override { return true; }
    // Skeleton frames are refused, so they add no data to the measured update.
    bool nextSkeletonFrame(dev::KinectV1SkeletonFrame&) override { return false; }
    bool smoothSkeletonFrame(dev::KinectV1SkeletonFrame&) override { return false; }
    bool setTrackedSkeletons(const std::array<std::uint32_t, 2>&) override { return true; }
    bool accelerometer(dev::KinectV1Vector&) override { return false; }

    const std::vector<std::uint8_t>& color() const { return m_color; }
    const std::vector<std::uint8_t>& depth() const { return m_depth; }

private:
    std::vector<std::uint8_t> m_color;
    std::vector<std::uint8_t> m_depth;
};

void KinectUpdate(benchmark::State& state)
{
    // The component owns the runtime, and with it the source buffers, through the unique_ptr.
    // Set-up stays outside the timed loop.
    sorv::CKinectV1 kinect(std::make_unique<ReadyFrames>());
    kinect.init();
    if (!kinect.start(sorv::KinectV1Option::Color640x480 | sorv::KinectV1Option::Depth640x480))
    {
        state.SkipWithError("the sensor did not start");
        return;
    }
    for (auto _ : state)
    {
        kinect.update();
        // Exposing the depth pointer and then clobbering memory makes the compiler treat the
        // written values as observed.
        benchmark::DoNotOptimize(kinect.getDepthBuffer().values.data());
        benchmark::ClobberMemory();
    }
    // Six bytes a pixel, 4 of colour and 2 of depth: 1,843,200 for each iteration.
    // MemcpyOfTheSameBytes uses the same count, so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * std::int64_t(Width) * Height * 6);
}

void MemcpyOfTheSameBytes(benchmark::State& state)
{
    const ReadyFrames frames;
    // The destinations are allocated and zeroed before the loop, so the timing covers the copies
    // alone.
    std::vector<std::uint8_t> color(frames.color().size());
    std::vector<std::uint8_t> depth(frames.depth().size());
    for (auto _ : state)
    {
        std::memcpy(color.data(), frames.color().data(), color.size());
        std::memcpy(depth.data(), frames.depth().data(), depth.size());
        // Without these two escapes and the clobber, the compiler could drop copies whose results
        // nobody reads.
        benchmark::DoNotOptimize(color.data());
        benchmark::DoNotOptimize(depth.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(Width) * Height * 6);
}

} // namespace

BENCHMARK(KinectUpdate);
BENCHMARK(MemcpyOfTheSameBytes);
