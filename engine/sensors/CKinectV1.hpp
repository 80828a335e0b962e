#pragma once
// The first-generation depth sensor on its runtime (libfreenect in the
// program; none in tests unless a fake is given): the start opens the
// streams its options ask for, and each frame copies what the runtime has
// ready into the component's buffers. Without a runtime, or before a
// start, every operation answers false, zero or empty.

#include "engine/image/Image.hpp"
#include "engine/window/ISorvantKinectV1.hpp"
#include "platform/devices/KinectV1Runtime.hpp"

#include <memory>

namespace sorv {

class CKinectV1 : public ISorvantKinectV1
{
public:
    // A null runtime is none.
    explicit CKinectV1(std::unique_ptr<platform::devices::KinectV1Runtime> runtime = nullptr);
    ~CKinectV1() override;

    bool init() override;
    bool connect() override;
    bool hasSensor() override;
    bool start(int32 options) override;
    void stop() override;
    void update() override;

    bool hasNewColor() const override { return m_newColor; }
    bool getColorTexture(DynamicTexture& texture) override;
    bool getColorImage(Image& image) override;

    bool hasNewDepth() const override { return m_newDepth; }
    const SensorBuffer<uint16>& getDepthBuffer() const override { return m_depthBuffer; }
    bool getDepthTexture(DynamicTexture& texture, const SensorColorMap<uint16>& toColor) override;
    bool getDepthImage(Image& image, const SensorColorMap<uint16>& toColor) override;

    bool hasNewBodyIndex() const override { return m_newBodyIndex; }
    const SensorBuffer<uint8>& getBodyIndexBuffer() const override { return m_bodyIndexBuffer; }
    bool getBodyIndexTexture(DynamicTexture& texture, const SensorColorMap<uint8>& toColor) override;
    bool getBodyIndexImage(Image& image, const SensorColorMap<uint8>& toColor) override;

    bool hasNewBodies() const override { return m_newBodies; }
    bool getBodies(KinectV1Bodies& bodies) override;

    int32 getElevationAngle() override;
    void setElevationAngle(int32 degrees) override;
    Vec3 getAccelerometer() override;

private:
    bool openStreams(int32 options);
    void updateColor();
    void updateDepth();
    void updateBodies();

    std::unique_ptr<platform::devices::KinectV1Runtime> m_runtime;
    bool m_loaded = false;
    bool m_sensor = false;
    int32 m_options = 0;
    Image m_colorImage;
    Image m_depthImage;
    Image m_bodyIndexImage;
    SensorBuffer<uint16> m_depthBuffer;
    SensorBuffer<uint8> m_bodyIndexBuffer;
    KinectV1Bodies m_bodies;
    platform::devices::KinectV1SkeletonFrame m_skeletonFrame;
    std::array<uint32, 2> m_trackedIds{0, 0};
    bool m_started = false;
    bool m_newColor = false;
    bool m_newDepth = false;
    bool m_newBodyIndex = false;
    bool m_newBodies = false;
};

} // namespace sorv
