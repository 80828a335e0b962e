/*
 * Drives the sensor through a runtime object: init loads it, connect creates the sensor, start
 * opens the streams its options name, and update polls them. Colour and depth frames are copied
 * into member buffers and handed back to the runtime in the same step, and the picture getters
 * read those buffers. The body index is cut from the depth pixels, so it has no stream of its own.
 * start begins with stop, so the buffers and the new-data flags begin afresh on each run.
 */
#include "engine/sensors/CKinectV1.hpp"

#include "engine/core/Logger.hpp"
#include "engine/sensors/KinectV1Skeletons.hpp"
#include "engine/sensors/KinectV1Streams.hpp"
#include "engine/sensors/SensorFrameCopy.hpp"
#include "engine/sensors/SensorPictures.hpp"

#include <algorithm>

namespace sorv {

namespace {

namespace dev = platform::devices;

constexpr uint32 KinectV1FrameLimit = 2;
constexpr int32 KinectV1ElevationLimit = 27;

// The stored depth pixel holds millimetres above the player index.
struct DepthPixelMillimetres
{
    // A stored 16003 is 2000 * 8 + 3, so the shift gives 2000 and drops the 3.
    uint16 operator()(uint16 value) const { return uint16(value >> 3); }
};

bool AnyKinectV1SkeletonTracked(const dev::KinectV1SkeletonFrame& frame)
{
    return std::any_of(frame.skeletons.begin(), frame.skeletons.end(),
                       [](const dev::KinectV1Skeleton& s) { return s.trackingState == 1 || s.trackingState == 2; });
}

} // namespace

CKinectV1::CKinectV1(std::unique_ptr<dev::KinectV1Runtime> runtime) : m_runtime(std::move(runtime))
{
}

CKinectV1::~CKinectV1()
{
    // The streams shut down before the sensor is released. m_sensor is only set once a runtime has
    // loaded, so a component without one passes through here without touching the null pointer.
    stop();
    if (m_sensor)
    {
        m_runtime->releaseSensor();
    }
}

bool CKinectV1::init()
{
    // A null runtime counts as Absent, which leaves m_loaded false; the other methods test
    // m_loaded, m_sensor or m_started before they use the pointer.
    const dev::RuntimeLoad load = m_runtime ? m_runtime->load() : dev::RuntimeLoad::Absent;
    if (load == dev::RuntimeLoad::EntryPointsMissing)
    {
        Logger::Write(LogLevel::Fail,
                      u"Kinect v1: NuiGetSensorCount と NuiCreateSensorByIndex のロードに失敗しました。");
    }
    m_loaded = load == dev::RuntimeLoad::Loaded;
    Logger::Write(LogLevel::Info, m_loaded ? u"Kinect v1 を使用できます。" : u"Kinect v1 は使用できません。");
    return m_loaded;
}

bool CKinectV1::connect()
{
    // The sensor is kept across stop and start, so a second call does not create another one.
    if (m_sensor)
    {
        return true;
    }
    if (!m_loaded || !m_runtime->createSensor(0))
    {
        return false;
    }
    m_sensor = true;
    Logger::Write(LogLevel::Info, u"Kinect v1 に接続しました。");
    return true;
}

bool CKinectV1::hasSensor()
{
    // Asks for the count only, and creates nothing; a failed query counts as no sensor.
    int32 count = 0;
    return m_loaded && m_runtime->sensorCount(count) && count >= 1;
}

bool CKinectV1::start(int32 options)
{
    if (!connect())
    {
        return false;
    }
    // A running sensor is shut down first, so start can be called again with other options.
    stop();
    if (!openStreams(options))
    {
        // What opened before the failing step closes again.
        stop();
        return false;
    }
    Logger::Write(LogLevel::Info, u"Kinect を初期化しました。");
    // Set only after the streams are open, since stop resets both fields and update trusts
    // m_options to name open streams.
    m_started = true;
    m_options = options;
    return true;
}

bool CKinectV1::openStreams(int32 options)
{
    const KinectV1Streams streams = ChooseKinectV1Streams(options);
    // Bodies and the body index hang on depth: the index is the low bits of a depth pixel, and
    // updateDepth is what raises the new-data flag of both. Both tests come before initialize, so
    // a refused combination opens nothing.
    if (streams.bodies && !streams.depth.hasValue())
    {
        Logger::Write(LogLevel::Fail, u"Body を取得するには Depth を有効にしてください。");
        return false;
    }
    if (streams.bodyIndex && !streams.depth.hasValue())
    {
        Logger::Write(LogLevel::Fail, u"BodyIndex を取得するには Depth を有効にしてください。");
        return false;
    }
    if (!m_runtime->initialize(streams.deliver()))
    {
        Logger::Write(LogLevel::Fail, u"Kinect v1 の初期化に失敗しました。");
        return false;
    }
    if (streams.color.hasValue())
    {
        if (!m_runtime->openImageStream(dev::KinectV1Stream::Color, dev::KinectV1ImageType::Color,
                                        streams.color.value(), 0, KinectV1FrameLimit))
        {
            Logger::Write(LogLevel::Fail, u"Kinect v1 Color の初期化に失敗");
            return false;
        }
        const Size size = KinectV1FrameSize(streams.color.value());
        // The image is sized before the first frame arrives, so getColorImage hands out opaque
        // black until then.
        m_colorImage = Image(uint32(size.x), uint32(size.y), Color(0, 0, 0, 255));
    }
    if (streams.depth.hasValue())
    {
        if (!m_runtime->openImageStream(dev::KinectV1Stream::Depth, streams.depthImageType(), streams.depth.value(), 0,
                                        KinectV1FrameLimit))
        {
            Logger::Write(LogLevel::Fail, u"Kinect v1 Depth の初期化に失敗");
            return false;
        }
        if (streams.nearMode)
        {
            // The flag is set on the depth stream, so it has to follow the opening of that stream.
            m_runtime->setImageFrameFlags(dev::KinectV1Stream::Depth, dev::KinectV1NearModeFrameFlag);
        }
        const Size size = KinectV1FrameSize(streams.depth.value());
        m_depthBuffer.reset(size.x, size.y);
        if (streams.bodyIndex)
        {
            // Kept at the depth buffer's size, because updateDepth writes one index for each depth
            // value without a bounds test.
            m_bodyIndexBuffer.reset(size.x, size.y);
        }
    }
    if (streams.bodies && !m_runtime->enableSkeletonTracking(streams.trackingFlags()))
    {
        Logger::Write(LogLevel::Fail, u"fail: NuiSkeletonTrackingEnable");
        return false;
    }
    return true;
}

void CKinectV1::stop()
{
    if (m_sensor)
    {
        // Also reached when a start has failed halfway or before any start, so it depends on the
        // sensor and not on m_started.
        m_runtime->shutdown();
    }
    m_colorImage = Image();
    m_depthImage = Image();
    m_bodyIndexImage = Image();
    m_depthBuffer.clear();
    m_bodyIndexBuffer.clear();
    m_bodies = {};
    m_options = 0;
    m_started = false;
    // Nothing is left to take.
    m_newColor = m_newDepth = m_newBodyIndex = m_newBodies = false;
}

void CKinectV1::update()
{
    if (!m_started)
    {
        return;
    }
    // Derived again from the options of the start, so the same choice decides what is opened and
    // what is polled.
    const KinectV1Streams streams = ChooseKinectV1Streams(m_options);
    if (streams.color.hasValue() && m_runtime->frameReady(dev::KinectV1Stream::Color))
    {
        updateColor();
    }
    if (streams.depth.hasValue() && m_runtime->frameReady(dev::KinectV1Stream::Depth))
    {
        updateDepth();
    }
    // Cleared on each running update, so bodies last only until the next one: an update without a
    // tracked skeleton leaves both slots absent.
    m_bodies = {};
    if (streams.bodies)
    {
        updateBodies();
    }
}

void CKinectV1::updateColor()
{
    dev::KinectV1Frame frame;
    if (!m_runtime->nextFrame(dev::KinectV1Stream::Color, frame))
    {
        Logger::Write(LogLevel::Fail, u"Fail GetNextFrame RGB");
        return;
    }
    // Swapped to R G B A with opaque alpha as it is copied.
    const bool copied = CopyBGRAFrame(frame, m_colorImage);
    // The frame goes back to the runtime whether or not the copy succeeded; the result of the copy
    // is looked at only afterwards.
    if (!m_runtime->releaseFrame(dev::KinectV1Stream::Color))
    {
        Logger::Write(LogLevel::Fail, u"Fail NuiImageStreamReleaseFrame");
        return;
    }
    if (copied)
    {
        m_newColor = true;
    }
}

void CKinectV1::updateDepth()
{
    dev::KinectV1Frame frame;
    if (!m_runtime->nextFrame(dev::KinectV1Stream::Depth, frame))
    {
        Logger::Write(LogLevel::Fail, u"Fail GetNextFrame Depth");
        return;
    }
    const bool copied = CopyDepthFrame(frame, m_depthBuffer);
    if (!m_runtime->releaseFrame(dev::KinectV1Stream::Depth))
    {
        Logger::Write(LogLevel::Fail, u"Fail NuiImageStreamReleaseFrame");
        return;
    }
    // A frame that could not be copied raises no flag and leaves the body index as it was.
    if (!copied)
    {
        return;
    }
    m_newDepth = true;
    const KinectV1Streams streams = ChooseKinectV1Streams(m_options);
    if (streams.bodyIndex)
    {
        // The low three bits are the player index that the millimetre conversion drops: 16003 & 7
        // is 3.
        std::transform(m_depthBuffer.values.begin(), m_depthBuffer.values.end(), m_bodyIndexBuffer.values.begin(),
                       [](uint16 pixel) { return uint8(pixel & 7); });
        m_newBodyIndex = true;
    }
    if (streams.bodies)
    {
        // Raised by the depth frame and not by updateBodies, so the flag does not promise that
        // anybody is tracked.
        m_newBodies = true;
    }
}

void CKinectV1::updateBodies()
{
    // The steps run in this order and stop at the first that fails: fetch, look for a tracked
    // skeleton, smooth. The choice of the nearest below therefore works on the smoothed frame, and
    // after an early return the runtime keeps the ids it was given before.
    if (!m_runtime->nextSkeletonFrame(m_skeletonFrame) || !AnyKinectV1SkeletonTracked(m_skeletonFrame) ||
        !m_runtime->smoothSkeletonFrame(m_skeletonFrame))
    {
        return;
    }
    const NearestSkeletons nearest = SelectNearestSkeletons(m_skeletonFrame);
    m_trackedIds = nearest.trackingIds;
    m_runtime->setTrackedSkeletons(m_trackedIds);
    // openStreams refuses bodies without depth, so the depth buffer has its size by now.
    m_bodies = BodiesOf(m_skeletonFrame, nearest, {m_depthBuffer.width, m_depthBuffer.height});
}

bool CKinectV1::getColorTexture(DynamicTexture& texture)
{
    return FillSensorTexture(texture, m_colorImage, m_newColor);
}

bool CKinectV1::getColorImage(Image& image)
{
    // Empty after a stop, or when colour was not among the options; the caller's image is then
    // left alone.
    if (m_colorImage.isEmpty())
    {
        return false;
    }
    image = m_colorImage;
    m_newColor = false;
    return true;
}

bool CKinectV1::getDepthTexture(DynamicTexture& texture, const SensorColorMap<uint16>& toColor)
{
    return FillSensorTexture(texture, m_depthImage, m_depthBuffer, toColor, DepthPixelMillimetres{}, m_newDepth);
}

bool CKinectV1::getDepthImage(Image& image, const SensorColorMap<uint16>& toColor)
{
    // The flag is lowered only once the picture was painted, so a failed call does not lose the
    // frame.
    if (!PaintSensorImage(m_depthBuffer, image, toColor, DepthPixelMillimetres{}))
    {
        return false;
    }
    m_newDepth = false;
    return true;
}

bool CKinectV1::getBodyIndexTexture(DynamicTexture& texture, const SensorColorMap<uint8>& toColor)
{
    return FillSensorTexture(texture, m_bodyIndexImage, m_bodyIndexBuffer, toColor, StoredValue{}, m_newBodyIndex);
}

bool CKinectV1::getBodyIndexImage(Image& image, const SensorColorMap<uint8>& toColor)
{
    if (!PaintSensorImage(m_bodyIndexBuffer, image, toColor, StoredValue{}))
    {
        return false;
    }
    m_newBodyIndex = false;
    return true;
}

bool CKinectV1::getBodies(KinectV1Bodies& bodies)
{
    // Both slots are absent while stopped, so a caller's old bodies are
    // never left in place.
    bodies = m_bodies;
    m_newBodies = false;
    return true;
}

int32 CKinectV1::getElevationAngle()
{
    // Zero also stands for a stopped sensor or a failed reading, so a caller cannot tell these
    // from a level sensor.
    int32 degrees = 0;
    return m_started && m_runtime->elevationAngle(degrees) ? degrees : 0;
}

void CKinectV1::setElevationAngle(int32 degrees)
{
    if (m_started)
    {
        // Angles beyond the limit are pulled in and not refused: 40 becomes 27, and -30 becomes
        // -27.
        m_runtime->setElevationAngle(std::clamp(degrees, -KinectV1ElevationLimit, KinectV1ElevationLimit));
    }
}

Vec3 CKinectV1::getAccelerometer()
{
    dev::KinectV1Vector reading;
    if (!m_started || !m_runtime->accelerometer(reading))
    {
        return {};
    }
    return {double(reading.x), double(reading.y), double(reading.z)};
}

} // namespace sorv
