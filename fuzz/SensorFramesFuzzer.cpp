// What a sensor runtime hands over, taken as it comes: a frame of any
// claimed size and pitch copied into a stream's buffers (refused unless it
// is the stream's size with rows long enough), libfreenect's colour and
// depth pixels converted at each size, and a skeleton frame of any numbers chosen and
// projected.
#include "engine/sensors/KinectV1Skeletons.hpp"
#include "engine/sensors/SensorFrameCopy.hpp"
#include "fuzz/TakeValue.hpp"
#include "platform/devices/FreenectFrames.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

namespace dev = sorv::platform::devices;

using sorv::fuzz::Take;

void CopyFrames(std::int32_t width, std::int32_t height, std::int32_t pitch, const std::uint8_t* bytes,
                std::size_t size)
{
    // A runtime's frame holds height rows of pitch bytes; a claim the bytes
    // do not cover is no frame a runtime gives.
    if (width <= 0 || height <= 0 || pitch <= 0 || std::size_t(height) * std::size_t(pitch) > size)
    {
        return;
    }
    const dev::KinectV1Frame frame{bytes, width, height, pitch};
    // The claimed size as the stream's too, within what a harness run holds.
    const bool claimFits = std::int64_t(width) * height <= (1 << 20);
    for (const sorv::Size stream : {sorv::Size(4, 3), claimFits ? sorv::Size(width, height) : sorv::Size(4, 3)})
    {
        sorv::Image image(sorv::uint32(stream.x), sorv::uint32(stream.y), sorv::Color(1, 2, 3, 4));
        const bool copied = sorv::CopyBGRAFrame(frame, image);
        if (copied && (frame.width != stream.x || frame.height != stream.y || pitch < width * 4))
        {
            std::abort();
        }
        if (copied && image.data()[0].a != 255)
        {
            std::abort();
        }
        sorv::SensorBuffer<sorv::uint16> depth;
        depth.reset(stream.x, stream.y);
        if (sorv::CopyDepthFrame(frame, depth) && pitch < width * 2)
        {
            std::abort();
        }
    }
}

// One band of blocks as high as the factor, as wide as the bytes allow.
dev::FrameDecimation BandOf(std::size_t pixels, std::int32_t factor)
{
    const auto blocks = std::int32_t(std::min<std::size_t>(pixels / std::size_t(factor * factor), 1 << 16));
    return {blocks * factor, factor, factor};
}

void ConvertPixels(const std::uint8_t* data, std::size_t size)
{
    const std::int32_t factors[] = {1, 2, 8};
    const std::int32_t factor = size > 0 ? factors[data[0] % 3] : 1;
    const dev::FrameDecimation colour = BandOf(size / 3, factor);
    std::vector<std::uint8_t> bgra(colour.outputPixels() * 4);
    dev::WidenRGBToBGRA(data, colour, bgra.data());
    std::vector<std::uint16_t> millimetres(size / 2);
    if (!millimetres.empty())
    {
        std::memcpy(millimetres.data(), data, millimetres.size() * 2);
    }
    const dev::FrameDecimation band = BandOf(millimetres.size(), factor);
    std::vector<std::uint16_t> depth(band.outputPixels());
    dev::DepthMillimetresToPixels(millimetres.data(), band, depth.data());
    for (const std::uint16_t pixel : depth)
    {
        if ((pixel & 7) != 0)
        {
            std::abort();
        }
    }
}

void ChooseSkeletons(const std::uint8_t* data, std::size_t size)
{
    dev::KinectV1SkeletonFrame frame;
    for (dev::KinectV1Skeleton& skeleton : frame.skeletons)
    {
        skeleton.trackingState = Take<std::int32_t>(data, size) & 3;
        skeleton.trackingId = Take<std::uint32_t>(data, size);
        skeleton.position = Take<dev::KinectV1Vector>(data, size);
        skeleton.joints[0] = Take<dev::KinectV1Vector>(data, size);
        skeleton.jointStates[0] = Take<std::int32_t>(data, size);
    }
    const sorv::NearestSkeletons nearest = sorv::SelectNearestSkeletons(frame);
    const sorv::KinectV1Bodies bodies = sorv::BodiesOf(frame, nearest, {Take<std::int16_t>(data, size), 240});
    for (std::size_t slot = 0; slot < 2; ++slot)
    {
        const std::int32_t index = nearest.indices[slot];
        if (index >= dev::KinectV1SkeletonCount ||
            (index >= 0 && frame.skeletons[std::size_t(index)].trackingState == 0) ||
            bodies[slot].hasValue() != (index >= 0))
        {
            std::abort();
        }
    }
    if (nearest.indices[0] < 0 && nearest.indices[1] >= 0)
    {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t* rest = data;
    std::size_t left = size;
    const auto width = std::int32_t(Take<std::int16_t>(rest, left));
    const auto height = std::int32_t(Take<std::int16_t>(rest, left));
    const auto pitch = std::int32_t(Take<std::int16_t>(rest, left));
    CopyFrames(width, height, pitch, rest, left);
    ConvertPixels(rest, left);
    ChooseSkeletons(rest, left);
    return 0;
}
