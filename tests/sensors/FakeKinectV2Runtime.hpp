/*
 * Answers the sensor runtime's calls from a script and keeps the account of what it handed out.
 * Objects are plain numbers: a source leads to a reader, a reader to a frame and a frame to its
 * description or its bodies, and maps keyed by those numbers carry the stream or the data along
 * that path. The source, reader and mapper steps pass through one helper that records them and may
 * fail them, while frame calls take the next entry of the script's queues. The script belongs to
 * the test and must outlive the runtime that refers to it.
 */
#pragma once
// A second-generation sensor runtime driven by a script the test holds:
// which step of the opening fails, whether the sensor is available, the
// frames each stream has ready. Every object it hands out is counted, and
// the test checks that each comes back exactly once.

#include "platform/devices/KinectV2Runtime.hpp"

#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sorv::test {

class FakeKinectV2Runtime final : public platform::devices::KinectV2Runtime
{
public:
    using Source = platform::devices::KinectV2Source;
    using Object = platform::devices::KinectV2Object;

    struct Frame
    {
        std::int32_t width = 0;
        std::int32_t height = 0;
        // Each value of the frame; colour frames repeat it in R G B A.
        std::uint16_t value = 0;
    };
    // What differs from body to body; the right hand, the lean and the joints' y and z are fixed
    // in the methods below. A default one is an untracked body.
    struct TrackedBody
    {
        bool tracked = false;
        float x = 0.0f;
        std::int32_t leftHand = 0;
        std::int32_t leftConfidence = 0;
    };
    // The fields down to beamAngles are the test's orders, though the runtime pops the queues as
    // it serves them; the rest is what the runtime writes down. With the defaults the opening
    // succeeds, but no frame or beam is ready.
    struct Script
    {
        platform::devices::RuntimeLoad load = platform::devices::RuntimeLoad::Loaded;
        bool hasSensor = true;
        bool opens = true;
        // The opening call that fails: "source 2", "reader 4", "mapper".
        std::string failing;
        bool available = true;
        bool availabilityAnswers = true;
        bool pauses = true;
        // One queue for each stream but Body, whose frames come from bodyFrames instead.
        std::map<Source, std::deque<Frame>> frames;
        std::deque<std::vector<TrackedBody>> bodyFrames;
        std::deque<float> beamAngles;

        std::vector<std::string> calls;
        // When everything has come back, handedOut equals givenBack, live is empty and
        // unknownReleases is still 0.
        int handedOut = 0;
        int givenBack = 0;
        int unknownReleases = 0;
        std::set<Object> live;
    };

    explicit FakeKinectV2Runtime(Script& script) : m_script(script) {}

    platform::devices::RuntimeLoad load() override { return m_script.load; }
    bool defaultSensor(Object& sensor) override
    {
        // Recorded before the answer, so an attempt that finds no sensor shows in calls too.
        m_script.calls.push_back("defaultSensor");
        if (!m_script.hasSensor)
        {
            return false;
        }
        sensor = handOut("sensor");
        return true;
    }
    bool open(Object) override
    {
        m_script.calls.push_back("open");
        return m_script.opens;
    }
    bool close(Object) override
    {
        m_script.calls.push_back("close");
        return true;
    }
    bool isAvailable(Object, bool& available) override
    {
        // The value is written even when the call itself answers false, so a caller that ignores
        // the answer still reads the script's value.
        available = m_script.available;
        return m_script.availabilityAnswers;
    }
    bool frameSource(Object, Source source, Object& frameSource) override
    {
        if (fails("source " + std::to_string(int(source))))
        {
            return false;
        }
        frameSource = handOut("source");
        // The source's number has to lead back to its stream, because openReader gets nothing but
        // the object.
        m_sourceOf[frameSource] = source;
        return true;
    }
    bool coordinateMapper(Object, Object& mapper) override
    {
        if (fails("mapper"))
        {
            return false;
        }
        mapper = handOut("mapper");
        return true;
    }
    bool openReader(Object frameSource, Object& reader) override
    {
        // at() throws for an object that frameSource did not hand out, so a wrong handle ends the
        // test instead of opening some other stream.
        const Source source = m_sourceOf.at(frameSource);
        if (fails("reader " + std::to_string(int(source))))
        {
            return false;
        }
        reader = handOut("reader");
        m_sourceOf[reader] = source;
        return true;
    }
    bool setPaused(Object reader, bool paused) override
    {
        m_script.calls.push_back("pause " + std::to_string(int(m_sourceOf.at(reader))) + (paused ? " on" : " off"));
        return m_script.pauses;
    }
    // Serves the oldest queued frame of the reader's stream, one a call. An empty queue answers
    // false and hands out nothing, so the caller then has nothing to release.
    bool acquireLatestFrame(Object reader, Object& frame) override
    {
        std::deque<Frame>& frames = m_script.frames[m_sourceOf.at(reader)];
        if (m_sourceOf.at(reader) == Source::Body)
        {
            if (m_script.bodyFrames.empty())
            {
                return false;
            }
            frame = handOut("frame");
            m_bodiesOf[frame] = m_script.bodyFrames.front();
            m_script.bodyFrames.pop_front();
            return true;
        }
        if (frames.empty())
        {
            return false;
        }
        frame = handOut("frame");
        m_frameOf[frame] = frames.front();
        frames.pop_front();
        return true;
    }
    bool relativeTime(Object, std::int64_t& time) override
    {
        time = 1;
        return true;
    }
    bool frameDescription(Object frame, Object& description) override
    {
        description = handOut("description");
        // The description gets its own copy of the frame, so its size can still be read after the
        // frame is released.
        m_frameOf[description] = m_frameOf.at(frame);
        return true;
    }
    bool width(Object description, std::int32_t& width) override
    {
        width = m_frameOf.at(description).width;
        return true;
    }
    bool height(Object description, std::int32_t& height) override
    {
        height = m_frameOf.at(description).height;
        return true;
    }
    bool rawColorFormat(Object, std::int32_t& format) override
    {
        format = 5;
        return true;
    }
    bool copyConvertedColor(Object frame, std::uint8_t* rgba, std::size_t bytes) override
    {
        const Frame& f = m_frameOf.at(frame);
        // The size must match to the byte: a 2 x 1 frame takes 8 bytes, and any other count is
        // refused with the buffer untouched.
        if (bytes != std::size_t(f.width) * f.height * 4)
        {
            return false;
        }
        // memset keeps the low byte of the value and writes it to alpha as well.
        std::memset(rgba, f.value, bytes);
        return true;
    }
    bool copyFrameData(Object frame, std::uint16_t* values, std::size_t count) override
    {
        const Frame& f = m_frameOf.at(frame);
        // Counted in values, not bytes: a 2 x 1 frame takes a count of 2.
        if (count != std::size_t(f.width) * f.height)
        {
            return false;
        }
        std::fill(values, values + count, f.value);
        return true;
    }
    bool copyFrameData(Object frame, std::uint8_t* values, std::size_t count) override
    {
        const Frame& f = m_frameOf.at(frame);
        if (count != std::size_t(f.width) * f.height)
        {
            return false;
        }
        std::fill(values, values + count, std::uint8_t(f.value));
        // The value is cut to its low byte, so 0x1FF would arrive as 0xFF.
        return true;
    }
    bool depthMinReliableDistance(Object, std::uint16_t& millimetres) override
    {
        millimetres = 500;
        return true;
    }
    bool depthMaxReliableDistance(Object, std::uint16_t& millimetres) override
    {
        millimetres = 4500;
        return true;
    }
    bool refreshBodyData(Object frame, std::array<Object, platform::devices::KinectV2BodyCount>& bodies) override
    {
        const std::vector<TrackedBody>& tracked = m_bodiesOf.at(frame);
        for (std::size_t i = 0; i < bodies.size(); ++i)
        {
            // A slot that already holds an object keeps it and only its data changes; a caller
            // that passes the same array again gets no new objects to give back.
            if (!bodies[i])
            {
                bodies[i] = handOut("body");
            }
            // Slots past the script's list become untracked bodies, and list entries past the
            // array's size are not used.
            m_bodyOf[bodies[i]] = i < tracked.size() ? tracked[i] : TrackedBody{};
        }
        return true;
    }
    bool isTracked(Object body, bool& tracked) override
    {
        tracked = m_bodyOf.at(body).tracked;
        return true;
    }
    bool joints(Object body,
                std::array<platform::devices::KinectV2RawJoint, platform::devices::KinectV2JointCount>& joints) override
    {
        for (std::size_t j = 0; j < joints.size(); ++j)
        {
            // Joint 3 of a body with x 0.5 comes out as {3, {0.5, 3, 2}, 2}, so its number can be
            // told from its y.
            joints[j] = {std::int32_t(j), {m_bodyOf.at(body).x, float(j), 2.0f}, 2};
        }
        return true;
    }
    bool handLeftState(Object body, std::int32_t& state) override
    {
        state = m_bodyOf.at(body).leftHand;
        return true;
    }
    bool handLeftConfidence(Object body, std::int32_t& confidence) override
    {
        confidence = m_bodyOf.at(body).leftConfidence;
        return true;
    }
    bool handRightState(Object, std::int32_t& state) override
    {
        state = 3;
        return true;
    }
    bool handRightConfidence(Object, std::int32_t& confidence) override
    {
        confidence = 0;
        return true;
    }
    bool lean(Object, platform::devices::KinectV2ImagePoint& lean) override
    {
        lean = {0.25f, -0.5f};
        return true;
    }
    bool mapCameraPointToColorSpace(Object, const platform::devices::KinectV2CameraPoint& p,
                                    platform::devices::KinectV2ImagePoint& color) override
    {
        // Colour and depth use different scales so that a mix-up shows: (0.5, 3) lands on (50,
        // 300) here and on (5, 30) in depth space. The distance plays no part.
        color = {p.x * 100.0f, p.y * 100.0f};
        return true;
    }
    bool mapCameraPointToDepthSpace(Object, const platform::devices::KinectV2CameraPoint& p,
                                    platform::devices::KinectV2ImagePoint& depth) override
    {
        depth = {p.x * 10.0f, p.y * 10.0f};
        return true;
    }
    bool acquireLatestBeamFrames(Object, Object& beamFrames) override
    {
        // Only looks whether an angle is queued; beamAngle is what takes it off.
        if (m_script.beamAngles.empty())
        {
            return false;
        }
        beamFrames = handOut("beams");
        return true;
    }
    bool openAudioBeamFrame(Object, std::uint32_t index, Object& beamFrame) override
    {
        beamFrame = handOut("beam");
        return index == 0;
    }
    bool subFrame(Object, std::uint32_t index, Object& subFrame) override
    {
        subFrame = handOut("sub");
        return index == 0;
    }
    bool beamAngle(Object, float& radians) override
    {
        // Each call uses up one angle, and front() needs one to be there, so a caller reads the
        // angle once for each set of beam frames it acquired.
        radians = m_script.beamAngles.front();
        m_script.beamAngles.pop_front();
        return true;
    }
    bool beamAngleConfidence(Object, float& confidence) override
    {
        confidence = 0.75f;
        return true;
    }
    void release(Object object) override
    {
        // An object that is not live, whether zero, unknown or released before, is counted apart
        // and leaves givenBack as it was.
        if (m_script.live.erase(object) == 0)
        {
            ++m_script.unknownReleases;
            return;
        }
        ++m_script.givenBack;
    }

private:
    Object handOut(const char*)
    {
        // Numbers start at 1 and are not reused, so 0 stays free to mean no object and old map
        // entries cannot be taken for a new object's.
        const Object object = ++m_next;
        m_script.live.insert(object);
        ++m_script.handedOut;
        return object;
    }
    bool fails(const std::string& step)
    {
        // The step is recorded before it is compared, so the failing step is the last of its kind
        // in calls when the caller stops there.
        m_script.calls.push_back(step);
        return m_script.failing == step;
    }

    Script& m_script;
    Object m_next = 0;
    std::map<Object, Source> m_sourceOf;
    std::map<Object, Frame> m_frameOf;
    std::map<Object, std::vector<TrackedBody>> m_bodiesOf;
    std::map<Object, TrackedBody> m_bodyOf;
};

} // namespace sorv::test
