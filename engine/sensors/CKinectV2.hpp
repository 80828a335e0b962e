/*
 * Holds the sensor's handles, the latest copied frames and their new-data flags, and moves from
 * init through start to an update on each frame. Nothing opens until init has found a runtime, and
 * the setters for single streams work only once start has created the readers. The opening lasts
 * until destruction, as the class declares no stop; a later start only changes which streams run.
 * update raises the flags, and taking the data through the image, body or audio getters lowers
 * them.
 */
#pragma once
// The second-generation depth sensor on its runtime, of which Linux has
// none: the program's component gets no runtime and takes its "not
// available" path. With a runtime (a fake in tests) the start opens one
// reader per stream and each frame copies the enabled streams' latest
// frames. Every object the runtime hands out is given back: those of a
// frame at the end of its step, those of a failed opening at once, the
// rest with the component.

#include "engine/image/Image.hpp"
#include "engine/window/ISorvantKinectV2.hpp"
#include "platform/devices/KinectV2Runtime.hpp"

#include <array>
#include <memory>

namespace sorv {

class CKinectV2 : public ISorvantKinectV2
{
public:
    // A null runtime is none.
    explicit CKinectV2(std::unique_ptr<platform::devices::KinectV2Runtime> runtime = nullptr);
    ~CKinectV2() override;

    bool init() override;
    // Not a plain query: before the opening it may fetch the default sensor and keep it.
    bool isAvailable() override;
    // Its result tells whether the sensor is open. The options replace the earlier choice, so a
    // stream left out of a second call is paused.
    bool start(int32 options) override;
    void update() override;

    bool setColorEnabled(bool enabled) override { return setEnabled(Stream::Color, enabled); }
    bool isColorEnabled() const override { return enabled(Stream::Color); }
    // Stays up until the data is taken, even if the stream is paused in the meantime.
    bool hasNewColor() const override { return m_newColor; }
    bool getColorTexture(DynamicTexture& texture) override;
    bool getColorImage(Image& image) override;

    bool setDepthEnabled(bool enabled) override { return setEnabled(Stream::Depth, enabled); }
    bool isDepthEnabled() const override { return enabled(Stream::Depth); }
    bool hasNewDepth() const override { return m_newDepth; }
    // Refers to the live buffer, which the next update may overwrite or resize, and reading it
    // does not lower the new-data flag.
    const SensorBuffer<uint16>& getDepthBuffer() const override { return m_depthBuffer; }
    bool getDepthTexture(DynamicTexture& texture, const SensorColorMap<uint16>& toColor) override;
    bool getDepthImage(Image& image, const SensorColorMap<uint16>& toColor) override;

    bool setBodyIndexEnabled(bool enabled) override { return setEnabled(Stream::BodyIndex, enabled); }
    bool isBodyIndexEnabled() const override { return enabled(Stream::BodyIndex); }
    bool hasNewBodyIndex() const override { return m_newBodyIndex; }
    const SensorBuffer<uint8>& getBodyIndexBuffer() const override { return m_bodyIndexBuffer; }
    bool getBodyIndexTexture(DynamicTexture& texture, const SensorColorMap<uint8>& toColor) override;
    bool getBodyIndexImage(Image& image, const SensorColorMap<uint8>& toColor) override;

    bool setBodyEnabled(bool enabled) override { return setEnabled(Stream::Body, enabled); }
    bool isBodyEnabled() const override { return enabled(Stream::Body); }
    bool hasNewBodies() const override { return m_newBodies; }
    bool getBodies(KinectV2Bodies& bodies) override;

    bool setInfraredEnabled(bool enabled) override { return setEnabled(Stream::Infrared, enabled); }
    bool isInfraredEnabled() const override { return enabled(Stream::Infrared); }
    bool hasNewInfrared() const override { return m_newInfrared; }
    const SensorBuffer<uint16>& getInfraredBuffer() const override { return m_infraredBuffer; }
    bool getInfraredTexture(DynamicTexture& texture, const SensorColorMap<uint16>& toColor) override;
    bool getInfraredImage(Image& image, const SensorColorMap<uint16>& toColor) override;

    bool setAudioEnabled(bool enabled) override { return setEnabled(Stream::Audio, enabled); }
    bool isAudioEnabled() const override { return enabled(Stream::Audio); }
    bool hasNewAudio() const override { return m_newAudio; }
    bool getAudioBeam(KinectV2AudioBeam& beam) override;

private:
    using Stream = platform::devices::KinectV2Source;
    // The size of m_readers and m_enabled, both indexed by the value of a Stream; a further stream
    // also needs its bit in start and its call in openReaders.
    static constexpr std::size_t StreamCount = 6;

    bool open();
    bool openReaders();
    // Gives back the readers and the mapper.
    void releaseReaders();
    // False when the stream has no reader yet or the runtime refuses the change, and the enabled
    // state then stays as it was.
    bool setEnabled(Stream stream, bool enabled);
    bool enabled(Stream stream) const { return m_enabled[std::size_t(stream)]; }
    // Returns the slot itself, so that openReaders can let the runtime write the handle into it.
    platform::devices::KinectV2Object& reader(Stream stream) { return m_readers[std::size_t(stream)]; }

    void updateColor();
    // Private and called only from update, which is why its definition can stay in the source
    // file.
    template <class T> bool updateValues(Stream stream, SensorBuffer<T>& buffer, bool readsReliableDistances);
    void updateBodies();
    void updateAudio();
    // Expects a body that is tracked and a mapper that exists, which holds for any opened sensor.
    KinectV2Body bodyOf(platform::devices::KinectV2Object body,
                        const std::array<platform::devices::KinectV2RawJoint, KinectV2Body::JointCount>& joints);

    // May be null. m_loaded and m_opened guard its use, and the destructor tests it directly.
    std::unique_ptr<platform::devices::KinectV2Runtime> m_runtime;
    bool m_loaded = false;
    // Owned from the first successful fetch until destruction, whether or not the sensor was ever
    // opened.
    platform::devices::KinectV2Object m_sensor = 0;
    std::array<platform::devices::KinectV2Object, StreamCount> m_readers{};
    platform::devices::KinectV2Object m_mapper = 0;
    // Kept between frames for the runtime to refresh, and released by the destructor. The index is
    // also the slot in m_bodies.
    std::array<platform::devices::KinectV2Object, 6> m_bodyObjects{};
    Image m_colorImage;
    Image m_depthImage;
    Image m_bodyIndexImage;
    Image m_infraredImage;
    SensorBuffer<uint16> m_depthBuffer;
    SensorBuffer<uint8> m_bodyIndexBuffer;
    KinectV2Bodies m_bodies;
    SensorBuffer<uint16> m_infraredBuffer;
    KinectV2AudioBeam m_audioBeam;
    int32 m_colorWidth = 0;
    int32 m_colorHeight = 0;
    bool m_opened = false;
    bool m_available = false;
    bool m_newColor = false;
    bool m_newDepth = false;
    bool m_newBodyIndex = false;
    bool m_newBodies = false;
    bool m_newInfrared = false;
    bool m_newAudio = false;
    // True while the reader of the same index runs. All are false before the opening and after a
    // failed one.
    std::array<bool, StreamCount> m_enabled{};
};

} // namespace sorv
