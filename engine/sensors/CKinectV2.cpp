/*
 * Drives the sensor through runtime objects held as plain handles, where 0 means none. start opens
 * the sensor with a reader for each stream and pauses those not asked for; update then takes the
 * latest frame of each enabled stream into member buffers and raises that stream's new-data flag.
 * Frames and their helper objects live in KinectV2StepObject for the length of one step, while
 * readers, mapper, bodies and sensor are members released by hand. A step that fails raises no
 * flag and is tried again at the next update.
 */
#include "engine/sensors/CKinectV2.hpp"

#include "engine/core/Logger.hpp"
#include "engine/sensors/SensorPictures.hpp"

namespace sorv {

namespace {

namespace dev = platform::devices;

static_assert(sizeof(Color) == 4, "colour frames are copied into the image's pixels");

// An object of one step, given back at the step's end.
class KinectV2StepObject
{
public:
    explicit KinectV2StepObject(dev::KinectV2Runtime& runtime) : m_runtime(runtime) {}
    ~KinectV2StepObject()
    {
        // A handle that was never filled stays 0, so a step can return early from any point.
        if (object)
        {
            m_runtime.release(object);
        }
    }
    // A copy would release the same handle a second time.
    KinectV2StepObject(const KinectV2StepObject&) = delete;
    KinectV2StepObject& operator=(const KinectV2StepObject&) = delete;

    // Public so that it can be passed to the runtime as an output argument.
    dev::KinectV2Object object = 0;

private:
    dev::KinectV2Runtime& m_runtime;
};

// Sizes come from the runtime: what no image could hold is no frame.
bool UsableKinectV2FrameSize(int32 width, int32 height)
{
    // The signs are tested before the casts, since a negative int32 would turn into a huge uint32.
    return width > 0 && height > 0 && uint32(width) <= Image::MaxSide && uint32(height) <= Image::MaxSide;
}

Vec3 CameraPointOf(const dev::KinectV2CameraPoint& p)
{
    return {double(p.x), double(p.y), double(p.z)};
}

Vec2 ImagePointOf(const dev::KinectV2ImagePoint& p)
{
    return {double(p.x), double(p.y)};
}

} // namespace

CKinectV2::CKinectV2(std::unique_ptr<dev::KinectV2Runtime> runtime) : m_runtime(std::move(runtime))
{
}

CKinectV2::~CKinectV2()
{
    if (!m_runtime)
    {
        return;
    }
    // m_opened implies a sensor, but a sensor may exist without being opened, because isAvailable
    // can fetch one. Hence closing and releasing have separate tests.
    if (m_opened)
    {
        m_runtime->close(m_sensor);
    }
    releaseReaders();
    // The body objects outlive the frames that filled them, as refreshBodyData gets the same array
    // each time, so they are released here and not in updateBodies.
    for (dev::KinectV2Object& body : m_bodyObjects)
    {
        if (body)
        {
            m_runtime->release(body);
        }
    }
    if (m_sensor)
    {
        m_runtime->release(m_sensor);
    }
}

bool CKinectV2::init()
{
    // A null runtime counts as Absent. m_loaded can then only be true with a runtime present, and
    // isAvailable and open rely on that when they use the pointer.
    const dev::RuntimeLoad load = m_runtime ? m_runtime->load() : dev::RuntimeLoad::Absent;
    if (load == dev::RuntimeLoad::EntryPointsMissing)
    {
        Logger::Write(LogLevel::Fail, u"Kinect v2: GetDefaultKinectSensor のロードに失敗しました。");
    }
    m_loaded = load == dev::RuntimeLoad::Loaded;
    Logger::Write(LogLevel::Info, m_loaded ? u"Kinect v2 を使用できます。" : u"Kinect v2 は使用できません。");
    return m_loaded;
}

bool CKinectV2::isAvailable()
{
    if (!m_loaded)
    {
        return false;
    }
    // Before the opening, the answer is whether the runtime gives a default sensor, which is kept
    // for open to use. Afterwards the opened sensor is asked each time.
    if (!m_opened)
    {
        if (m_sensor)
        {
            return true;
        }
        dev::KinectV2Object sensor = 0;
        const bool found = m_runtime->defaultSensor(sensor);
        if (found && sensor)
        {
            m_sensor = sensor;
            return true;
        }
        // A handle delivered along with a failure still has to be given back.
        if (sensor)
        {
            m_runtime->release(sensor);
        }
        return false;
    }
    bool available = false;
    if (!m_runtime->isAvailable(m_sensor, available))
    {
        m_available = false;
        return false;
    }
    m_available = available;
    return available;
}

bool CKinectV2::open()
{
    if (m_opened)
    {
        return true;
    }
    if (!m_loaded)
    {
        return false;
    }
    // isAvailable may have fetched the sensor already; a second one would overwrite the handle and
    // leave the first unreleased.
    if (!m_sensor)
    {
        dev::KinectV2Object sensor = 0;
        const bool found = m_runtime->defaultSensor(sensor);
        if (!found || !sensor)
        {
            if (sensor)
            {
                m_runtime->release(sensor);
            }
            Logger::Write(LogLevel::Info, u"Kinect v2 センサーを使用できません。");
            return false;
        }
        m_sensor = sensor;
    }
    Logger::Write(LogLevel::Info, u"Kinect v2 センサーを使用できます。");
    // On failure the sensor object stays in m_sensor, so the next start tries to open the same
    // one.
    if (!m_runtime->open(m_sensor))
    {
        Logger::Write(LogLevel::Fail, u"IKinectSensor::Open() に失敗しました。");
        return false;
    }
    if (!openReaders())
    {
        // Nothing of a half-made opening is kept: a later start opens afresh.
        releaseReaders();
        m_runtime->close(m_sensor);
        return false;
    }
    // Set last, so that update, the body and audio getters and a repeated start see an opened
    // sensor only when all readers and the mapper exist.
    m_opened = true;
    return true;
}

bool CKinectV2::openReaders()
{
    // The source is needed only to get its reader, and is released when the lambda returns; the
    // reader stays in its slot of m_readers. A call that succeeds but delivers 0 counts as a
    // failure.
    const auto openReader = [this](Stream stream)
    {
        KinectV2StepObject source(*m_runtime);
        return m_runtime->frameSource(m_sensor, stream, source.object) && source.object &&
               m_runtime->openReader(source.object, reader(stream)) && reader(stream);
    };
    // The chain stops at the first failure and leaves the handles gained so far in the members,
    // where open has them released. One missing stream therefore fails the whole opening, even if
    // the options never asked for it.
    return openReader(Stream::Color) && openReader(Stream::Depth) && openReader(Stream::BodyIndex) &&
           m_runtime->coordinateMapper(m_sensor, m_mapper) && m_mapper && openReader(Stream::Body) &&
           openReader(Stream::Infrared) && openReader(Stream::Audio);
}

void CKinectV2::releaseReaders()
{
    for (std::size_t i = 0; i < StreamCount; ++i)
    {
        if (m_readers[i])
        {
            m_runtime->release(m_readers[i]);
            // Zeroed so that a later call, such as the one in the destructor, does not release it
            // again.
            m_readers[i] = 0;
        }
        m_enabled[i] = false;
    }
    if (m_mapper)
    {
        m_runtime->release(m_mapper);
        m_mapper = 0;
    }
}

bool CKinectV2::start(int32 options)
{
    // The order must follow the values of Stream, because the same index picks the option bit, the
    // reader and the enabled flag.
    constexpr std::array<int32, StreamCount> bits = {KinectV2Option::Color,     KinectV2Option::Depth,
                                                     KinectV2Option::BodyIndex, KinectV2Option::Bodies,
                                                     KinectV2Option::Infrared,  KinectV2Option::Audio};
    // An opened sensor is not opened again; only the streams whose state differs from the options
    // are paused or resumed.
    if (m_opened)
    {
        for (std::size_t i = 0; i < StreamCount; ++i)
        {
            setEnabled(Stream(i), (options & bits[i]) != 0);
        }
        return true;
    }
    if (!open())
    {
        return false;
    }
    for (std::size_t i = 0; i < StreamCount; ++i)
    {
        // A fresh reader runs; one not asked for is paused.
        m_enabled[i] = (options & bits[i]) != 0;
        if (!m_enabled[i])
        {
            m_runtime->setPaused(m_readers[i], true);
        }
    }
    return true;
}

bool CKinectV2::setEnabled(Stream stream, bool value)
{
    const dev::KinectV2Object r = m_readers[std::size_t(stream)];
    // No reader exists before the opening, so a stream cannot be enabled ahead of start.
    if (!r)
    {
        return false;
    }
    bool& flag = m_enabled[std::size_t(stream)];
    if (value != flag)
    {
        // The flag follows the runtime: it changes only after the pause or resume succeeded, and
        // an unchanged value makes no call at all.
        if (!m_runtime->setPaused(r, !value))
        {
            return false;
        }
        flag = value;
    }
    return true;
}

void CKinectV2::update()
{
    // While the sensor is unavailable the buffers and flags keep their last state, so old frames
    // can still be taken.
    if (!m_opened || !isAvailable())
    {
        return;
    }
    if (enabled(Stream::Color))
    {
        updateColor();
    }
    if (enabled(Stream::Depth) && updateValues(Stream::Depth, m_depthBuffer, true))
    {
        m_newDepth = true;
    }
    if (enabled(Stream::BodyIndex) && updateValues(Stream::BodyIndex, m_bodyIndexBuffer, false))
    {
        m_newBodyIndex = true;
    }
    if (enabled(Stream::Body))
    {
        updateBodies();
    }
    if (enabled(Stream::Infrared) && updateValues(Stream::Infrared, m_infraredBuffer, false))
    {
        m_newInfrared = true;
    }
    if (enabled(Stream::Audio))
    {
        updateAudio();
    }
}

void CKinectV2::updateColor()
{
    // Declared before the description, so the description is released first and the frame last.
    KinectV2StepObject frame(*m_runtime);
    if (!m_runtime->acquireLatestFrame(reader(Stream::Color), frame.object) || !frame.object)
    {
        return;
    }
    int64 time = 0;
    KinectV2StepObject description(*m_runtime);
    int32 width = 0;
    int32 height = 0;
    int32 format = 0;
    // The description handle is filled by the second call and read by the next two, so the order
    // matters; the size is tested last, once both sides are known.
    if (!m_runtime->relativeTime(frame.object, time) ||
        !m_runtime->frameDescription(frame.object, description.object) ||
        !m_runtime->width(description.object, width) || !m_runtime->height(description.object, height) ||
        !m_runtime->rawColorFormat(frame.object, format) || !UsableKinectV2FrameSize(width, height))
    {
        return;
    }
    m_colorWidth = width;
    m_colorHeight = height;
    m_colorImage.resize(uint32(width), uint32(height));
    // The pixels are written in place, and the capacity is given in bytes: 1920 x 1080 pixels of 4
    // bytes make 8294400. The flag goes up only if this copy succeeds.
    if (m_runtime->copyConvertedColor(frame.object, reinterpret_cast<uint8*>(m_colorImage.data()),
                                      m_colorImage.pixelCount() * sizeof(Color)))
    {
        m_newColor = true;
    }
}

// Shared by the streams that deliver one number for each pixel: uint16 for depth and infrared,
// uint8 for the body index. Returns true only when a new frame has been copied, and the caller
// then raises the flag of its stream.
template <class T> bool CKinectV2::updateValues(Stream stream, SensorBuffer<T>& buffer, bool readsReliableDistances)
{
    KinectV2StepObject frame(*m_runtime);
    if (!m_runtime->acquireLatestFrame(reader(stream), frame.object) || !frame.object)
    {
        return false;
    }
    int64 time = 0;
    KinectV2StepObject description(*m_runtime);
    int32 width = 0;
    int32 height = 0;
    if (!m_runtime->relativeTime(frame.object, time) ||
        !m_runtime->frameDescription(frame.object, description.object) ||
        !m_runtime->width(description.object, width) || !m_runtime->height(description.object, height) ||
        !UsableKinectV2FrameSize(width, height))
    {
        return false;
    }
    // Only the depth stream passes true, and a failed query drops the whole frame.
    if (readsReliableDistances)
    {
        // Asked for as the runtime expects, and not used.
        uint16 nearest = 0;
        uint16 farthest = 0;
        if (!m_runtime->depthMinReliableDistance(frame.object, nearest) ||
            !m_runtime->depthMaxReliableDistance(frame.object, farthest))
        {
            return false;
        }
    }
    // Resized only when the frame size changes; otherwise the new values overwrite the old ones in
    // the same storage.
    if (buffer.width != width || buffer.height != height)
    {
        buffer.reset(width, height);
    }
    return m_runtime->copyFrameData(frame.object, buffer.values.data(), buffer.values.size());
}

void CKinectV2::updateBodies()
{
    KinectV2StepObject frame(*m_runtime);
    if (!m_runtime->acquireLatestFrame(reader(Stream::Body), frame.object) || !frame.object ||
        !m_runtime->refreshBodyData(frame.object, m_bodyObjects))
    {
        return;
    }
    // Cleared only once the refresh has succeeded, so an update without a new body frame keeps the
    // previous bodies.
    m_bodies = {};
    for (std::size_t i = 0; i < m_bodyObjects.size(); ++i)
    {
        const dev::KinectV2Object body = m_bodyObjects[i];
        bool tracked = false;
        std::array<dev::KinectV2RawJoint, KinectV2Body::JointCount> joints{};
        // Joints are read only for a tracked body; the other slots stay as the clearing left them.
        // Slot i always belongs to body object i.
        if (body && m_runtime->isTracked(body, tracked) && tracked && m_runtime->joints(body, joints))
        {
            m_bodies[i] = bodyOf(body, joints);
        }
    }
    // Raised even when nobody is tracked, so that a caller also learns that the last body has
    // left.
    m_newBodies = true;
}

// Turns one tracked body into the caller's form, with each joint in camera space and, through
// m_mapper, in colour and depth image coordinates.
KinectV2Body CKinectV2::bodyOf(dev::KinectV2Object body,
                               const std::array<dev::KinectV2RawJoint, KinectV2Body::JointCount>& joints)
{
    KinectV2Body made;
    for (std::size_t j = 0; j < joints.size(); ++j)
    {
        KinectV2Joint& joint = made.joints[j];
        joint.position = CameraPointOf(joints[j].position);
        joint.trackingState = joints[j].trackingState;
        // Shared by both mappings, and read only after the call that filled it has succeeded; a
        // failed mapping leaves the joint's default position.
        dev::KinectV2ImagePoint point;
        if (m_runtime->mapCameraPointToColorSpace(m_mapper, joints[j].position, point))
        {
            joint.colorPos = ImagePointOf(point);
        }
        if (m_runtime->mapCameraPointToDepthSpace(m_mapper, joints[j].position, point))
        {
            joint.depthPos = ImagePointOf(point);
        }
    }
    int32 confidence = 0;
    m_runtime->handLeftState(body, made.leftHandState);
    // A failed query counts as not confident, so the variable can serve both hands without the
    // left value reaching the right one.
    made.leftHandConfident = m_runtime->handLeftConfidence(body, confidence) && confidence == 1;
    m_runtime->handRightState(body, made.rightHandState);
    made.rightHandConfident = m_runtime->handRightConfidence(body, confidence) && confidence == 1;
    dev::KinectV2ImagePoint lean;
    if (m_runtime->lean(body, lean))
    {
        made.lean = ImagePointOf(lean);
    }
    return made;
}

void CKinectV2::updateAudio()
{
    // Each object is obtained from the one above it, and they are released in reverse: sub frame,
    // beam, then the list.
    KinectV2StepObject beams(*m_runtime);
    KinectV2StepObject beam(*m_runtime);
    KinectV2StepObject sub(*m_runtime);
    float angle = 0.0f;
    float confidence = 0.0f;
    if (m_runtime->acquireLatestBeamFrames(reader(Stream::Audio), beams.object) && beams.object &&
        m_runtime->openAudioBeamFrame(beams.object, 0, beam.object) && beam.object &&
        m_runtime->subFrame(beam.object, 0, sub.object) && sub.object && m_runtime->beamAngle(sub.object, angle) &&
        m_runtime->beamAngleConfidence(sub.object, confidence))
    {
        // Both values are stored together, after the whole chain has succeeded, so the angle and
        // the confidence come from the same sub frame.
        m_audioBeam = {double(angle), double(confidence)};
        m_newAudio = true;
    }
}

bool CKinectV2::getColorTexture(DynamicTexture& texture)
{
    return FillSensorTexture(texture, m_colorImage, m_newColor);
}

bool CKinectV2::getColorImage(Image& image)
{
    // Empty until the first usable colour frame has set its size.
    if (m_colorImage.isEmpty())
    {
        return false;
    }
    image = m_colorImage;
    m_newColor = false;
    return true;
}

bool CKinectV2::getDepthTexture(DynamicTexture& texture, const SensorColorMap<uint16>& toColor)
{
    return FillSensorTexture(texture, m_depthImage, m_depthBuffer, toColor, StoredValue{}, m_newDepth);
}

bool CKinectV2::getDepthImage(Image& image, const SensorColorMap<uint16>& toColor)
{
    // The stored values reach the colour map unshifted here, and the flag stays up if nothing
    // could be painted.
    if (!PaintSensorImage(m_depthBuffer, image, toColor, StoredValue{}))
    {
        return false;
    }
    m_newDepth = false;
    return true;
}

bool CKinectV2::getBodyIndexTexture(DynamicTexture& texture, const SensorColorMap<uint8>& toColor)
{
    return FillSensorTexture(texture, m_bodyIndexImage, m_bodyIndexBuffer, toColor, StoredValue{}, m_newBodyIndex);
}

bool CKinectV2::getBodyIndexImage(Image& image, const SensorColorMap<uint8>& toColor)
{
    if (!PaintSensorImage(m_bodyIndexBuffer, image, toColor, StoredValue{}))
    {
        return false;
    }
    m_newBodyIndex = false;
    return true;
}

bool CKinectV2::getBodies(KinectV2Bodies& bodies)
{
    // Leaves the caller's bodies untouched before the opening. Afterwards it succeeds even without
    // a new frame and gives the last bodies again.
    if (!m_opened)
    {
        return false;
    }
    bodies = m_bodies;
    m_newBodies = false;
    return true;
}

bool CKinectV2::getInfraredTexture(DynamicTexture& texture, const SensorColorMap<uint16>& toColor)
{
    return FillSensorTexture(texture, m_infraredImage, m_infraredBuffer, toColor, StoredValue{}, m_newInfrared);
}

bool CKinectV2::getInfraredImage(Image& image, const SensorColorMap<uint16>& toColor)
{
    if (!PaintSensorImage(m_infraredBuffer, image, toColor, StoredValue{}))
    {
        return false;
    }
    m_newInfrared = false;
    return true;
}

bool CKinectV2::getAudioBeam(KinectV2AudioBeam& beam)
{
    if (!m_opened)
    {
        return false;
    }
    // Until the first beam arrives this is the default beam; hasNewAudio tells a caller whether it
    // is a fresh one.
    beam = m_audioBeam;
    m_newAudio = false;
    return true;
}

} // namespace sorv
