/*
 * Answers each runtime call from a script held by reference and writes what happened back into the
 * same script. A test fills the queues and switches, runs the code that uses the runtime, then
 * reads the recorded arguments and counters. Image frames move from a queue into a single buffer
 * here, and the caller sees them through a pointer into that buffer. Since nothing is copied from
 * the script at construction, changing it midway affects the very next call, and it must outlive
 * this object.
 */
#pragma once
// A first-generation sensor runtime driven by a script the test holds: what
// loads, how many sensors there are, which calls fail, the frames and
// skeleton frames it has ready. It records the calls with their arguments
// and counts the objects it hands out and gets back.

#include "platform/devices/KinectV1Runtime.hpp"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace sorv::test {

class FakeKinectV1Runtime final : public platform::devices::KinectV1Runtime
{
public:
    // The sizes are passed on as given and not checked against the bytes, so a test must keep
    // pitch, height and buffer length consistent.
    struct Frame
    {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t pitch = 0;
        std::vector<std::uint8_t> bytes;
    };
    struct OpenedStream
    {
        platform::devices::KinectV1Stream stream;
        platform::devices::KinectV1ImageType type;
        platform::devices::KinectV1Resolution resolution;
    };
    // The defaults describe one sensor on which every call succeeds but no frame is waiting, so a
    // test sets only what it wants to differ.
    struct Script
    {
        platform::devices::RuntimeLoad load = platform::devices::RuntimeLoad::Loaded;
        std::int32_t sensors = 1;
        bool initializes = true;
        bool colorOpens = true;
        bool depthOpens = true;
        bool trackingEnables = true;
        bool framesTaken = true;
        bool framesReleased = true;
        bool smooths = true;
        // Consumed from the front, so frames come out in the order the test pushed them.
        std::deque<Frame> colorFrames;
        std::deque<Frame> depthFrames;
        std::deque<platform::devices::KinectV1SkeletonFrame> skeletonFrames;
        std::int32_t angle = 0;
        platform::devices::KinectV1Vector gravity{0.0f, -1.0f, 0.0f, 0.0f};

        // What was asked.
        std::vector<std::string> calls;
        std::vector<std::uint32_t> delivered;
        std::vector<OpenedStream> opened;
        std::vector<std::uint32_t> frameFlags;
        std::vector<std::uint32_t> trackingFlags;
        std::vector<std::int32_t> anglesSet;
        std::vector<std::array<std::uint32_t, 2>> tracked;
        // Objects out and back.
        int sensorsCreated = 0;
        int sensorsReleased = 0;
        int framesOut = 0;
        int framesBack = 0;
        // Counts successful initializations only, while delivered also gains an entry for a failed
        // one.
        int initialized = 0;
        int shutDown = 0;
    };

    explicit FakeKinectV1Runtime(Script& script) : m_script(script) {}

    platform::devices::RuntimeLoad load() override
    {
        m_script.calls.push_back("load");
        return m_script.load;
    }
    bool sensorCount(std::int32_t& count) override
    {
        m_script.calls.push_back("sensorCount");
        count = m_script.sensors;
        // The query itself succeeds even with no sensors; that case shows only as a count of zero.
        return true;
    }
    bool createSensor(std::int32_t index) override
    {
        m_script.calls.push_back("createSensor");
        // With one scripted sensor, index 0 is created and index 1 fails. The failed attempt
        // appears in calls but not in sensorsCreated.
        if (index >= m_script.sensors)
        {
            return false;
        }
        ++m_script.sensorsCreated;
        return true;
    }
    void releaseSensor() override { ++m_script.sensorsReleased; }
    bool initialize(std::uint32_t deliver) override
    {
        m_script.delivered.push_back(deliver);
        m_script.initialized += m_script.initializes ? 1 : 0;
        return m_script.initializes;
    }
    void shutdown() override
    {
        m_script.calls.push_back("shutdown");
        // Counts only a shutdown that matches an earlier successful initialization. After one
        // initialization the first call raises shutDown from 0 to 1 and a second leaves it at 1,
        // though both are listed in calls.
        m_script.shutDown += m_script.initialized > m_script.shutDown ? 1 : 0;
    }
    bool openImageStream(platform::devices::KinectV1Stream stream, platform::devices::KinectV1ImageType type,
                         platform::devices::KinectV1Resolution resolution, std::uint32_t, std::uint32_t) override
    {
        // Recorded before the answer, so a stream that fails to open is listed as well. The two
        // unnamed arguments are not kept.
        m_script.opened.push_back({stream, type, resolution});
        return stream == platform::devices::KinectV1Stream::Color ? m_script.colorOpens : m_script.depthOpens;
    }
    bool setImageFrameFlags(platform::devices::KinectV1Stream, std::uint32_t flags) override
    {
        m_script.frameFlags.push_back(flags);
        return true;
    }
    // Ignores framesTaken, so a test can present a frame that is reported ready but cannot be
    // taken.
    bool frameReady(platform::devices::KinectV1Stream stream) override { return !framesOf(stream).empty(); }
    bool nextFrame(platform::devices::KinectV1Stream stream, platform::devices::KinectV1Frame& frame) override
    {
        std::deque<Frame>& frames = framesOf(stream);
        // A refused take leaves the frame queued and framesOut unchanged, so it can be taken later
        // once framesTaken is true.
        if (!m_script.framesTaken || frames.empty())
        {
            return false;
        }
        // The bytes must be moved out before the pop destroys the queue's element. Both streams
        // share this buffer, so taking another frame of either one invalidates the pointer handed
        // out before.
        m_taken = std::move(frames.front());
        frames.pop_front();
        frame = {m_taken.bytes.data(), m_taken.width, m_taken.height, m_taken.pitch};
        ++m_script.framesOut;
        return true;
    }
    bool releaseFrame(platform::devices::KinectV1Stream) override
    {
        // Counted even when the release is scripted to fail, so framesBack tells how often a
        // release was attempted, not how often it succeeded.
        ++m_script.framesBack;
        return m_script.framesReleased;
    }
    bool setElevationAngle(std::int32_t degrees) override
    {
        m_script.anglesSet.push_back(degrees);
        // Kept so that elevationAngle() reads back the last angle set, or the scripted one if none
        // was.
        m_script.angle = degrees;
        return true;
    }
    bool elevationAngle(std::int32_t& degrees) override
    {
        degrees = m_script.angle;
        return true;
    }
    bool enableSkeletonTracking(std::uint32_t flags) override
    {
        m_script.trackingFlags.push_back(flags);
        return m_script.trackingEnables;
    }
    bool nextSkeletonFrame(platform::devices::KinectV1SkeletonFrame& frame) override
    {
        if (m_script.skeletonFrames.empty())
        {
            return false;
        }
        // Copied out whole, so unlike an image frame it needs no release and is not part of
        // framesOut.
        frame = m_script.skeletonFrames.front();
        m_script.skeletonFrames.pop_front();
        return true;
    }
    // Leaves the joints as they were, even when it reports success.
    bool smoothSkeletonFrame(platform::devices::KinectV1SkeletonFrame&) override { return m_script.smooths; }
    bool setTrackedSkeletons(const std::array<std::uint32_t, 2>& ids) override
    {
        m_script.tracked.push_back(ids);
        return true;
    }
    bool accelerometer(platform::devices::KinectV1Vector& reading) override
    {
        reading = m_script.gravity;
        return true;
    }

private:
    // Returns the script's own queue by reference, so a pop in nextFrame() shortens what the test
    // sees. Any stream other than Color maps to the depth queue.
    std::deque<Frame>& framesOf(platform::devices::KinectV1Stream stream)
    {
        return stream == platform::devices::KinectV1Stream::Color ? m_script.colorFrames : m_script.depthFrames;
    }

    Script& m_script;
    Frame m_taken;
};

} // namespace sorv::test
