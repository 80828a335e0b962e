/*
 * Serves colour and depth frames, tilt and acceleration from one device through libfreenect, whose
 * functions are looked up by name at run time. The context is made on first need, then come the
 * device, the choice of streams and the opening of each stream, and every step refuses when the
 * one before it is missing. While a stream is on, a pump thread processes the library's events;
 * the frame callbacks run on it, convert into the stream's back buffer and publish, and the
 * caller's thread takes the newest frame. Whatever changes a stream's buffers or stops a stream
 * joins that thread first.
 */
#include "platform/devices/FreenectKinectV1Runtime.hpp"

#include "platform/devices/FreenectFrames.hpp"
#include "platform/devices/NewestFrame.hpp"
#include "platform/system/DynamicLibrary.hpp"

#include <libfreenect.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace sorv::platform::devices {

namespace {

// Metres per second squared in one g; accelerometer() divides by it, so 9.80665 is handed out as
// 1.
constexpr double StandardGravity = 9.80665;
// How long one pump turn waits for USB events, so that a stop is seen soon.
constexpr long PumpTurnMicroseconds = 20000;
// libusb's code for an event wait cut short by a signal.
constexpr int InterruptedWait = -10;

// The entry points, typed after the header's declarations.
struct FreenectFunctions
{
    decltype(&freenect_init) init = nullptr;
    decltype(&freenect_shutdown) shutdown = nullptr;
    decltype(&freenect_set_log_level) setLogLevel = nullptr;
    decltype(&freenect_set_log_callback) setLogCallback = nullptr;
    decltype(&freenect_process_events_timeout) processEventsTimeout = nullptr;
    decltype(&freenect_num_devices) numDevices = nullptr;
    decltype(&freenect_select_subdevices) selectSubdevices = nullptr;
    decltype(&freenect_open_device) openDevice = nullptr;
    decltype(&freenect_close_device) closeDevice = nullptr;
    decltype(&freenect_set_video_callback) setVideoCallback = nullptr;
    decltype(&freenect_set_depth_callback) setDepthCallback = nullptr;
    decltype(&freenect_find_video_mode) findVideoMode = nullptr;
    decltype(&freenect_find_depth_mode) findDepthMode = nullptr;
    decltype(&freenect_set_video_mode) setVideoMode = nullptr;
    decltype(&freenect_set_depth_mode) setDepthMode = nullptr;
    decltype(&freenect_start_video) startVideo = nullptr;
    decltype(&freenect_start_depth) startDepth = nullptr;
    decltype(&freenect_stop_video) stopVideo = nullptr;
    decltype(&freenect_stop_depth) stopDepth = nullptr;
    decltype(&freenect_update_tilt_state) updateTiltState = nullptr;
    decltype(&freenect_get_tilt_state) getTiltState = nullptr;
    decltype(&freenect_get_tilt_degs) getTiltDegrees = nullptr;
    decltype(&freenect_set_tilt_degs) setTiltDegrees = nullptr;
    decltype(&freenect_get_mks_accel) getAcceleration = nullptr;
    // Optional: the recording player lacks it.
    decltype(&freenect_set_flag) setFlag = nullptr;
};

// The symbol cast to the caller's function pointer type; false when absent.
template <class Function> bool Resolve(const FreenectSymbols& symbols, const char* name, Function& out)
{
    // Nothing checks the symbol's real signature: the type comes from the member passed in, so
    // name and member must be paired with care.
    out = reinterpret_cast<Function>(symbols(name));
    return out != nullptr;
}

// The entry points every version has, then the optional ones.
bool ResolveFreenect(const FreenectSymbols& symbols, FreenectFunctions& f)
{
    // The chain stops at the first missing name and leaves the members after it null, so a table
    // that failed here must not be called through.
    const bool required =
        Resolve(symbols, "freenect_init", f.init) && Resolve(symbols, "freenect_shutdown", f.shutdown) &&
        Resolve(symbols, "freenect_set_log_level", f.setLogLevel) &&
        Resolve(symbols, "freenect_set_log_callback", f.setLogCallback) &&
        Resolve(symbols, "freenect_process_events_timeout", f.processEventsTimeout) &&
        Resolve(symbols, "freenect_num_devices", f.numDevices) &&
        Resolve(symbols, "freenect_select_subdevices", f.selectSubdevices) &&
        Resolve(symbols, "freenect_open_device", f.openDevice) &&
        Resolve(symbols, "freenect_close_device", f.closeDevice) &&
        Resolve(symbols, "freenect_set_video_callback", f.setVideoCallback) &&
        Resolve(symbols, "freenect_set_depth_callback", f.setDepthCallback) &&
        Resolve(symbols, "freenect_find_video_mode", f.findVideoMode) &&
        Resolve(symbols, "freenect_find_depth_mode", f.findDepthMode) &&
        Resolve(symbols, "freenect_set_video_mode", f.setVideoMode) &&
        Resolve(symbols, "freenect_set_depth_mode", f.setDepthMode) &&
        Resolve(symbols, "freenect_start_video", f.startVideo) &&
        Resolve(symbols, "freenect_start_depth", f.startDepth) &&
        Resolve(symbols, "freenect_stop_video", f.stopVideo) && Resolve(symbols, "freenect_stop_depth", f.stopDepth) &&
        Resolve(symbols, "freenect_update_tilt_state", f.updateTiltState) &&
        Resolve(symbols, "freenect_get_tilt_state", f.getTiltState) &&
        Resolve(symbols, "freenect_get_tilt_degs", f.getTiltDegrees) &&
        Resolve(symbols, "freenect_set_tilt_degs", f.setTiltDegrees) &&
        Resolve(symbols, "freenect_get_mks_accel", f.getAcceleration);
    // The result is dropped on purpose: a missing symbol leaves setFlag null, which
    // setImageFrameFlags tests before its call.
    if (required)
    {
        Resolve(symbols, "freenect_set_flag", f.setFlag);
    }
    return required;
}

// The library's only frame size; the smaller ones are taken from it.
constexpr std::int32_t FreenectWidth = 640;
constexpr std::int32_t FreenectHeight = 480;

// The streams served, by the interface's resolution codes.
struct FreenectStreamMode
{
    KinectV1Stream stream;
    KinectV1ImageType type;
    KinectV1Resolution resolution;
    // Divides both sides of the library's frame: 8 takes 640 x 480 down to 80 x 60.
    std::int32_t factor;
    std::int32_t bytesPerPixel;
};

// A combination not listed here makes openImageStream fail. A new row needs a factor that divides
// 640 and 480, and the pixel size that the stream's converter writes: 4 bytes for colour, 2 for
// depth.
constexpr FreenectStreamMode FreenectStreamModes[] = {
    {KinectV1Stream::Color, KinectV1ImageType::Color, KinectV1Resolution::Size640x480, 1, 4},
    {KinectV1Stream::Color, KinectV1ImageType::Color, KinectV1Resolution::Size320x240, 2, 4},
    {KinectV1Stream::Color, KinectV1ImageType::Color, KinectV1Resolution::Size80x60, 8, 4},
    {KinectV1Stream::Depth, KinectV1ImageType::Depth, KinectV1Resolution::Size640x480, 1, 2},
    {KinectV1Stream::Depth, KinectV1ImageType::Depth, KinectV1Resolution::Size320x240, 2, 2},
    {KinectV1Stream::Depth, KinectV1ImageType::Depth, KinectV1Resolution::Size80x60, 8, 2},
};

const FreenectStreamMode* FindFreenectMode(KinectV1Stream stream, KinectV1ImageType type, KinectV1Resolution resolution)
{
    const auto found = std::find_if(std::begin(FreenectStreamModes), std::end(FreenectStreamModes),
                                    [&](const FreenectStreamMode& m)
                                    { return m.stream == stream && m.type == type && m.resolution == resolution; });
    // The pointer is into the constant table, so it stays valid for the whole run; null means the
    // mode is not served.
    return found == std::end(FreenectStreamModes) ? nullptr : found;
}

// Declared ahead because the log targets hold pointers to it, while its own methods use the log
// targets.
class FreenectKinectV1Runtime;

// libfreenect's log callback names only the context: each context's
// runtime is found here.
class FreenectLogTargets
{
public:
    // Must run before the log callback is set on the context, or the first messages would find no
    // runtime.
    static void Add(freenect_context* context, FreenectKinectV1Runtime* runtime)
    {
        std::lock_guard lock(Mutex());
        Targets().emplace_back(context, runtime);
    }
    // Waits for a message being routed, so once it returns no other thread is still using the
    // runtime through this list.
    static void Remove(freenect_context* context)
    {
        std::lock_guard lock(Mutex());
        std::erase_if(Targets(), [&](const auto& target) { return target.first == context; });
    }
    // Defined after the runtime class, since it calls the runtime's log() and needs the complete
    // type.
    static void Route(freenect_context* context, freenect_loglevel level, const char* message);

private:
    // One mutex and one list for all runtimes, each made on first use; Add, Remove and Route take
    // the lock before they touch the list.
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::pair<freenect_context*, FreenectKinectV1Runtime*>>& Targets()
    {
        static std::vector<std::pair<freenect_context*, FreenectKinectV1Runtime*>> targets;
        return targets;
    }
};

class FreenectKinectV1Runtime final : public KinectV1Runtime
{
public:
    FreenectKinectV1Runtime(FreenectLog log, FreenectOpener open) : m_log(std::move(log)), m_open(std::move(open)) {}
    // Undoes things in the reverse order of their making: streams and device, then the context,
    // then its log entry. The entry goes last so that messages logged during the shutdown still
    // find this runtime. The members, among them the symbols that hold the library open, are
    // destroyed after this body has made its last library call.
    ~FreenectKinectV1Runtime() override
    {
        releaseSensor();
        if (m_context)
        {
            m_f.shutdown(m_context);
            FreenectLogTargets::Remove(m_context);
        }
    }

    // A probe: it resolves into a local table and keeps neither that nor the symbols. openContext
    // asks the opener again when the library is really needed.
    RuntimeLoad load() override
    {
        const FreenectSymbols symbols = m_open();
        if (!symbols)
        {
            return RuntimeLoad::Absent;
        }
        FreenectFunctions functions;
        return ResolveFreenect(symbols, functions) ? RuntimeLoad::Loaded : RuntimeLoad::EntryPointsMissing;
    }

    bool sensorCount(std::int32_t& count) override
    {
        if (!openContext())
        {
            return false;
        }
        // A negative answer is an error: the count is then set to 0 and the call returns false,
        // while no devices at all is a success with 0.
        const int devices = m_f.numDevices(m_context);
        count = std::max(devices, 0);
        return devices >= 0;
    }

    bool createSensor(std::int32_t index) override
    {
        // One device per runtime: while it is open, a further call succeeds whatever its index,
        // and the device stays the same.
        if (m_device)
        {
            return true;
        }
        std::int32_t count = 0;
        // sensorCount also makes the context that openDevice needs.
        if (!sensorCount(count) || index < 0 || index >= count)
        {
            return false;
        }
        if (m_f.openDevice(m_context, &m_device, index) < 0)
        {
            // The other methods take a non-null m_device for an open device, so a failed open must
            // leave it null.
            m_device = nullptr;
            return false;
        }
        return true;
    }

    // Streams are stopped before their device is closed. Without a device it does nothing to the
    // library, so it can be called repeatedly.
    void releaseSensor() override
    {
        shutdown();
        if (m_device)
        {
            m_f.closeDevice(m_device);
            m_device = nullptr;
        }
    }

    // Starts nothing: it records which streams openImageStream may open. A request that includes
    // player indices or skeletons is refused as a whole and leaves the earlier choice in place.
    bool initialize(std::uint32_t deliver) override
    {
        constexpr std::uint32_t unserved = KinectV1Deliver::DepthAndPlayerIndex | KinectV1Deliver::Skeleton;
        if (!m_device || (deliver & unserved) != 0)
        {
            return false;
        }
        m_deliver = deliver;
        return true;
    }

    void shutdown() override
    {
        // Joined first, so that the calls below do not run beside the pump's event processing.
        stopPump();
        // The flag belongs to the depth stream, which closes.
        if (m_nearMode)
        {
            // setFlag cannot be null here, as m_nearMode becomes true only after a successful call
            // through it.
            m_f.setFlag(m_device, FREENECT_NEAR_MODE, FREENECT_OFF);
            m_nearMode = false;
        }
        if (m_videoOn)
        {
            m_f.stopVideo(m_device);
            m_videoOn = false;
        }
        if (m_depthOn)
        {
            m_f.stopDepth(m_device);
            m_depthOn = false;
        }
        // The device stays open, but openImageStream refuses until initialize has been called
        // again.
        m_deliver = 0;
    }

    bool openImageStream(KinectV1Stream stream, KinectV1ImageType type, KinectV1Resolution resolution, std::uint32_t,
                         std::uint32_t) override
    {
        const FreenectStreamMode* mode = FindFreenectMode(stream, type, resolution);
        const std::uint32_t needs = stream == KinectV1Stream::Color ? KinectV1Deliver::Color : KinectV1Deliver::Depth;
        // Refused when the mode is not served, no device is open, initialize did not ask for the
        // stream, or the stream is already on; a change of resolution therefore needs a shutdown
        // first.
        if (!mode || !m_device || (m_deliver & needs) == 0 || streamOn(stream))
        {
            return false;
        }
        // The pump must not deliver into the frame while it is resized.
        stopPump();
        Stream& s = streamOf(stream);
        s.decimation = {FreenectWidth, FreenectHeight, mode->factor};
        s.bytesPerPixel = mode->bytesPerPixel;
        // For colour at 320 x 240 this is 76800 pixels * 4 bytes = 307200 bytes.
        s.frame.configure(s.decimation.outputPixels() * std::size_t(mode->bytesPerPixel));
        const bool started = stream == KinectV1Stream::Color ? startVideo() : startDepth();
        // Called even when the start failed, since the other stream may have been running before
        // the pump was stopped; with no stream on it does nothing.
        startPump();
        return started;
    }

    // Of the frame flags only near mode is served, on the open depth stream.
    bool setImageFrameFlags(KinectV1Stream stream, std::uint32_t flags) override
    {
        // Any other flag bit refuses the whole call; flags of 0 are valid and switch near mode
        // off.
        if (stream != KinectV1Stream::Depth || !m_depthOn || (flags & ~KinectV1NearModeFrameFlag) != 0)
        {
            return false;
        }
        if (!m_f.setFlag)
        {
            log("freenect_set_flag is not in this library: no near mode");
            return false;
        }
        const bool nearMode = (flags & KinectV1NearModeFrameFlag) != 0;
        // The sensors that have no near mode refuse it.
        if (m_f.setFlag(m_device, FREENECT_NEAR_MODE, nearMode ? FREENECT_ON : FREENECT_OFF) < 0)
        {
            return false;
        }
        // Remembered so that shutdown switches the mode off again.
        m_nearMode = nearMode;
        return true;
    }

    bool frameReady(KinectV1Stream stream) override { return streamOn(stream) && streamOf(stream).frame.ready(); }

    // Returns false at once, without waiting, when the stream is off or nothing new has been
    // published. The pixels are not copied here: frame.bytes is the stream's own front buffer.
    bool nextFrame(KinectV1Stream stream, KinectV1Frame& frame) override
    {
        Stream& s = streamOf(stream);
        if (!streamOn(stream) || !s.frame.take())
        {
            return false;
        }
        frame.bytes = s.frame.front();
        frame.width = s.width();
        frame.height = s.height();
        // Rows are packed: at 320 x 240 a colour row is 320 * 4 = 1280 bytes and a depth row 640.
        frame.pitch = s.width() * s.bytesPerPixel;
        return true;
    }

    // No frame is handed back to the library, as the buffers belong to the stream; the answer just
    // tells whether the stream is on.
    bool releaseFrame(KinectV1Stream stream) override { return streamOn(stream); }

    bool setElevationAngle(std::int32_t degrees) override
    {
        return m_device && m_f.setTiltDegrees(m_device, double(degrees)) == 0;
    }

    bool elevationAngle(std::int32_t& degrees) override
    {
        // The update fetches the state from the device; getTiltState then returns what was
        // fetched, so without the update the angle would be stale.
        if (!m_device || m_f.updateTiltState(m_device) < 0)
        {
            return false;
        }
        const double tilt = m_f.getTiltDegrees(m_f.getTiltState(m_device));
        // Tested before the clamp because NaN passes through std::clamp, and lround has no defined
        // result for it.
        if (!std::isfinite(tilt))
        {
            return false;
        }
        // Rounds to the nearest degree, halves away from zero: 12.6 becomes 13 and -12.5 becomes
        // -13.
        degrees = static_cast<std::int32_t>(std::lround(std::clamp(tilt, -90.0, 90.0)));
        return true;
    }

    // Skeletons are not served, in line with initialize, which refuses them; all four calls answer
    // false.
    bool enableSkeletonTracking(std::uint32_t) override { return false; }
    bool nextSkeletonFrame(KinectV1SkeletonFrame&) override { return false; }
    bool smoothSkeletonFrame(KinectV1SkeletonFrame&) override { return false; }
    bool setTrackedSkeletons(const std::array<std::uint32_t, 2>&) override { return false; }

    // Needs the same update as the tilt angle, as both come from one state. The library answers in
    // metres per second squared and the reading is in g, its fourth component fixed at 0.
    bool accelerometer(KinectV1Vector& reading) override
    {
        if (!m_device || m_f.updateTiltState(m_device) < 0)
        {
            return false;
        }
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        m_f.getAcceleration(m_f.getTiltState(m_device), &x, &y, &z);
        reading = {float(x / StandardGravity), float(y / StandardGravity), float(z / StandardGravity), 0.0f};
        return true;
    }

    // Public because FreenectLogTargets::Route calls it. It runs on the pump thread as well as the
    // caller's, so the log function must cope with both.
    void log(const char* message) const
    {
        if (!m_log || !message)
        {
            return;
        }
        std::string line(message);
        // The library ends its messages with line breaks; they are cut here, so "ready\r\n" is
        // passed on as "ready".
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        {
            line.pop_back();
        }
        m_log(line);
    }

private:
    // Shared by two threads: the pump fills the back buffer while the caller takes the front one.
    // The decimation and the pixel size have no lock of their own and are changed only while the
    // pump is stopped.
    struct Stream
    {
        NewestFrame frame;
        // From the library's frame to the one handed out.
        FrameDecimation decimation;
        std::int32_t bytesPerPixel = 0;

        // The decimation's default factor of 1 keeps this from dividing by zero before the stream
        // is first opened.
        std::int32_t width() const { return decimation.width / decimation.factor; }
        std::int32_t height() const { return decimation.height / decimation.factor; }
    };

    // Any stream other than Color is taken for depth, here and in streamOn.
    Stream& streamOf(KinectV1Stream stream) { return stream == KinectV1Stream::Color ? m_color : m_depth; }
    bool streamOn(KinectV1Stream stream) const { return stream == KinectV1Stream::Color ? m_videoOn : m_depthOn; }

    // Opens the library for good and makes the context, once.
    bool openContext()
    {
        // A failure is not remembered, so the next call tries again. If just the init failed, the
        // library is already held and only the init is repeated.
        if (m_context)
        {
            return true;
        }
        if (!m_symbols)
        {
            FreenectSymbols symbols = m_open();
            if (!symbols || !ResolveFreenect(symbols, m_f))
            {
                return false;
            }
            // Kept only once every required function is resolved, so a set m_symbols also means
            // that m_f can be called through.
            m_symbols = std::move(symbols);
        }
        // With a null second argument libfreenect makes a USB context of its own.
        if (m_f.init(&m_context, nullptr) < 0)
        {
            m_context = nullptr;
            return false;
        }
        FreenectLogTargets::Add(m_context, this);
        m_f.setLogCallback(m_context, FreenectLogTargets::Route);
        m_f.setLogLevel(m_context, FREENECT_LOG_NOTICE);
        // Chosen before a device is opened, since it decides what the open claims: the motor for
        // tilt and acceleration, the camera for the streams.
        m_f.selectSubdevices(m_context, freenect_device_flags(FREENECT_DEVICE_MOTOR | FREENECT_DEVICE_CAMERA));
        return true;
    }

    bool startVideo()
    {
        const freenect_frame_mode video = m_f.findVideoMode(FREENECT_RESOLUTION_MEDIUM, FREENECT_VIDEO_RGB);
        // The converter reads 640 * 480 * 3 bytes whatever arrives, so a mode of another size must
        // not be started.
        if (!video.is_valid || video.width != FreenectWidth || video.height != FreenectHeight ||
            m_f.setVideoMode(m_device, video) < 0)
        {
            return false;
        }
        // Set before the start, so that the first frame already has a receiver.
        m_f.setVideoCallback(m_device, OnVideo);
        m_videoOn = m_f.startVideo(m_device) >= 0;
        return m_videoOn;
    }

    bool startDepth()
    {
        // The millimetre format delivers 16-bit distances, which DepthMillimetresToPixels expects;
        // the raw formats would give wrong depths.
        const freenect_frame_mode depth = m_f.findDepthMode(FREENECT_RESOLUTION_MEDIUM, FREENECT_DEPTH_MM);
        if (!depth.is_valid || depth.width != FreenectWidth || depth.height != FreenectHeight ||
            m_f.setDepthMode(m_device, depth) < 0)
        {
            return false;
        }
        m_f.setDepthCallback(m_device, OnDepth);
        m_depthOn = m_f.startDepth(m_device) >= 0;
        return m_depthOn;
    }

    void startPump()
    {
        // A pump that ended by itself is still joinable, so it counts as present here until
        // stopPump has joined it.
        if (m_pump.joinable() || (!m_videoOn && !m_depthOn))
        {
            return;
        }
        // Set before the thread exists; otherwise the thread could read false and end at once.
        m_pumping.store(true);
        m_pump = std::thread([this] { pump(); });
    }

    // Waits for the turn in progress, which an idle device makes about 20 ms long. It must not be
    // called on the pump thread, which would then be joining itself.
    void stopPump()
    {
        if (!m_pump.joinable())
        {
            return;
        }
        m_pumping.store(false);
        m_pump.join();
    }

    void pump()
    {
        // Tells the static frame callbacks which runtime they serve. They run inside
        // processEventsTimeout on this thread, so it must be set before the first turn.
        t_pumped = this;
        while (m_pumping.load())
        {
            // Made anew for each turn, so that the wait stays at its full length whatever the call
            // does with it.
            timeval wait{0, PumpTurnMicroseconds};
            const int result = m_f.processEventsTimeout(m_context, &wait);
            // A signal that cuts the wait short is no failure, and the loop goes on.
            if (result < 0 && result != InterruptedWait)
            {
                // The device is gone or the recording ended: no more frames come.
                log(("freenect_process_events_timeout: " + std::to_string(result)).c_str());
                // The stream flags stay set, so the streams still count as on and a frame already
                // published can still be taken.
                return;
            }
        }
    }

    // Pump thread.
    static void OnVideo(freenect_device*, void* rgb, std::uint32_t)
    {
        FreenectKinectV1Runtime* self = t_pumped;
        if (!self || !rgb)
        {
            return;
        }
        // Read without a lock, which is sound because openImageStream stops the pump before it
        // changes the stream.
        Stream& s = self->m_color;
        WidenRGBToBGRA(static_cast<const std::uint8_t*>(rgb), s.decimation, s.frame.back());
        // Comes after the last byte is written, as a frame published earlier could be taken half
        // converted.
        s.frame.publish();
    }

    static void OnDepth(freenect_device*, void* millimetres, std::uint32_t)
    {
        FreenectKinectV1Runtime* self = t_pumped;
        if (!self || !millimetres)
        {
            return;
        }
        Stream& s = self->m_depth;
        // The buffer is counted in bytes; openImageStream sized it at 2 bytes for each depth
        // pixel, which is what the converter writes.
        DepthMillimetresToPixels(static_cast<const std::uint16_t*>(millimetres), s.decimation,
                                 reinterpret_cast<std::uint16_t*>(s.frame.back()));
        s.frame.publish();
    }

    // The runtime whose events this thread pumps. Frames that arrive while
    // a stop drains the events on another thread are dropped.
    static thread_local FreenectKinectV1Runtime* t_pumped;

    FreenectLog m_log;
    // Kept for the object's life, since load and openContext each call it.
    FreenectOpener m_open;
    // Holds the library open once the context is made.
    FreenectSymbols m_symbols;
    // Usable once m_symbols is set; a failed lookup can leave it partly filled.
    FreenectFunctions m_f;
    freenect_context* m_context = nullptr;
    freenect_device* m_device = nullptr;
    // The streams asked for in initialize; 0 before it and after shutdown.
    std::uint32_t m_deliver = 0;
    // This flag and the next are used on the caller's thread alone, so they need no atomics.
    bool m_videoOn = false;
    bool m_depthOn = false;
    // Set on the device by this runtime.
    bool m_nearMode = false;
    Stream m_color;
    Stream m_depth;
    // Atomic because the caller's thread clears it while the pump reads it.
    std::atomic<bool> m_pumping{false};
    // Must be joined before it is destroyed, or the program terminates; the destructor does so by
    // way of releaseSensor and shutdown.
    std::thread m_pump;
};

// Null on each thread until it runs pump().
thread_local FreenectKinectV1Runtime* FreenectKinectV1Runtime::t_pumped = nullptr;

void FreenectLogTargets::Route(freenect_context* context, freenect_loglevel, const char* message)
{
    std::lock_guard lock(Mutex());
    for (const auto& [target, runtime] : Targets())
    {
        if (target == context)
        {
            // The log function runs with the lock held, so it must not make or destroy a runtime's
            // context on this thread, which would wait for the same mutex. The lock also keeps the
            // runtime from being removed in the middle of the call.
            runtime->log(message);
        }
    }
}

} // namespace

// Nothing is opened here: the lambda opens the library each time the runtime calls it, and an
// empty result tells that it could not be opened.
std::unique_ptr<KinectV1Runtime> CreateFreenectKinectV1Runtime(FreenectLog log, std::string soname)
{
    return CreateFreenectKinectV1RuntimeOn(std::move(log),
                                           [soname = std::move(soname)]() -> FreenectSymbols
                                           {
                                               auto library = std::make_shared<DynamicLibrary>(soname);
                                               if (!library->isOpen())
                                               {
                                                   return {};
                                               }
                                               // The returned function shares ownership of the
                                               // library, which therefore stays open as long as a
                                               // copy of that function exists.
                                               return [library](const char* name) { return library->symbol(name); };
                                           });
}

// Takes the symbols from any opener, so the runtime does not depend on where the functions come
// from.
std::unique_ptr<KinectV1Runtime> CreateFreenectKinectV1RuntimeOn(FreenectLog log, FreenectOpener open)
{
    return std::make_unique<FreenectKinectV1Runtime>(std::move(log), std::move(open));
}

} // namespace sorv::platform::devices
