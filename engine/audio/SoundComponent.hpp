#pragma once
// What both sound back ends share: the voice engine and its mastering
// voice, the null sound, the table of sounds under the component mutex,
// the master volume and the update thread that steps every fade. A back
// end supplies only how the engine starts (its log lines) and its refill
// rule; see CXAudio.hpp.
//
// Locks: the component mutex around every operation on an id and around
// each update sweep; then a sound's stream mutex; then the mixer's own.
// The mixer thread takes only stream mutexes, never the component's.

#include "engine/audio/ISorvantSound.hpp"
#include "engine/audio/SoundPlatform.hpp"
#include "engine/audio/SoundStream.hpp"
#include "engine/core/AlertBox.hpp"
#include "engine/core/HandleManager.hpp"
#include "platform/audio/Spatializer.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace sorv {

class SoundData;

class SoundComponent : public ISorvantSound
{
public:
    ~SoundComponent() override;

    [[nodiscard]] bool init() override;
    void setMasterVolume(double volume) override;
    double getMasterVolume() override { return m_masterVolume.load(); }
    uint32 createSound(SoundSource&& source, const LoopRange& loop, double maxSpeed, bool mono3D) override;
    void release(uint32 id) override;
    bool play(uint32 id, double fadeSeconds) override;
    void pause(uint32 id, double fadeSeconds) override;
    void stop(uint32 id, double fadeSeconds) override;
    bool isPlaying(uint32 id) override;
    bool isPaused(uint32 id) override;
    uint64 playedSampleCount(uint32 id) override;
    uint32 positionSamples(uint32 id) override;
    const Wave& getWave(uint32 id) override;
    std::pair<uint64, uint32> getLength(uint32 id) override;
    bool isLoop(uint32 id) override;
    std::pair<uint64, uint64> getLoop(uint32 id) override;
    void setLoop(uint32 id, bool loop, uint64 begin, uint64 end) override;
    void setPositionSamples(uint32 id, uint64 frame) override;
    void setVolumeLR(uint32 id, std::pair<double, double> volume) override;
    std::pair<double, double> getVolumeLR(uint32 id) override;
    void setSpeed(uint32 id, double ratio) override;
    double getSpeed(uint32 id) override;
    std::pair<double, double> getSpeedRange(uint32 id) override;
    void setTempo(uint32 id, double tempo) override;
    double getTempo(uint32 id) override;
    void setPitch(uint32 id, double semitones) override;
    double getPitch(uint32 id) override;
    bool playExtraVoice3D(uint32 id, const SoundEmitter3D& emitter, const SoundListener3D& listener) override;
    bool playExtraVoice(uint32 id, std::pair<double, double> volume, double speed) override;
    void pauseExtraVoices(uint32 id) override;
    void resumeExtraVoices(uint32 id) override;
    void stopExtraVoices(uint32 id) override;
    bool update3D(uint32 id, const SoundEmitter3D& emitter, const SoundListener3D& listener) override;
    bool is3D(uint32 id) override;
    [[nodiscard]] bool setSamples(uint32 id, uint32 offset, const WaveSample* frames, uint32 count) override;
    bool update() override;
    StreamVoice createStreamVoice(const platform::audio::WaveFormat& format, StreamVoiceSource& source) override;

    // How many extra voices the sound holds (after a purge).
    std::size_t extraVoiceCount(uint32 id);

protected:
    // Without an alert box a failed start only logs.
    SoundComponent(SoundPlatform platform, RefillRule refill, AlertBox alert);

    // The back end's start of the voice engine, with its own log lines:
    // false ends init.
    [[nodiscard]] virtual bool startEngine() = 0;

    // The steps a back end's start is made of.
    [[nodiscard]] bool createEngine();
    [[nodiscard]] bool createMasteringVoice();
    // False for a speaker layout the 3D calculator does not serve.
    [[nodiscard]] bool initialize3D();
    const SoundPlatform& platform() const { return m_platform; }
    void alert(const String& caption, const String& text) const;
    // The output device's name; empty without one (the null sink).
    const String& outputDeviceName() const { return m_deviceName; }

private:
    template <class Op> auto withSound(uint32 id, Op op);
    std::optional<platform::audio::DspSettings3D> calculate3D(const SoundData& sound, const SoundEmitter3D& emitter,
                                                              const SoundListener3D& listener) const;
    void runUpdates();

    SoundPlatform m_platform;
    const RefillRule m_refill;
    const AlertBox m_alert;
    std::unique_ptr<platform::audio::AudioEngine> m_engine;
    uint32 m_channelMask = 0;
    std::unique_ptr<platform::audio::MasteringVoice> m_master;
    String m_deviceName;
    std::optional<platform::audio::Spatializer> m_spatializer;
    HandleManager<SoundData> m_sounds{u"Sound"};
    // Voices lent out, under m_mutex; freed with the component.
    std::vector<std::weak_ptr<StreamVoice::Lent>> m_lent;
    std::atomic<double> m_masterVolume{1.0};
    std::mutex m_mutex;
    std::mutex m_masterMutex;
    std::atomic<bool> m_soundThreadRunning{false};
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    std::thread m_updateThread;
};

} // namespace sorv
