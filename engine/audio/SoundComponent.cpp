/*
 * Owns the voice engine, its mastering voice and the table of sounds, and carries out operations
 * on sounds by id. init starts the back end, stores the null sound and then launches a thread that
 * steps the fades of all sounds once per period. createSound adds to the table; later calls look
 * the id up and work on the sound under m_mutex, so they cannot interleave with a fade sweep.
 * Teardown runs the other way: the thread first, then sounds and lent voices, then the mastering
 * voice and the engine.
 */
#include "engine/audio/SoundComponent.hpp"

#include "engine/audio/SoundData.hpp"
#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace sorv {

namespace pa = platform::audio;

namespace {

// The null sound's tone: 440 Hz at half amplitude.
double NullSoundGenerator(double t)
{
    return 0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * t);
}

pa::Vector3 ToVector(double x, double y, double z)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

const Wave& EmptyWave()
{
    static const Wave empty;
    return empty;
}

} // namespace

SoundComponent::SoundComponent(SoundPlatform platform, RefillRule refill, AlertBox alert)
    : m_platform(std::move(platform)), m_refill(refill), m_alert(std::move(alert))
{
}

void SoundComponent::alert(const String& caption, const String& text) const
{
    if (m_alert)
    {
        m_alert(caption, text);
    }
}

SoundComponent::~SoundComponent()
{
    {
        // The flag is atomic but still changes under m_wakeMutex. Otherwise the notification could
        // fall between the thread's test of the flag and its sleep, and the join would wait out a
        // whole update period.
        std::lock_guard lock(m_wakeMutex);
        m_soundThreadRunning = false;
    }
    m_wake.notify_all();
    // Joined before m_mutex is taken, since update locks that mutex and holding it here would
    // deadlock. The thread is not joinable when init never ran or failed.
    if (m_updateThread.joinable())
    {
        m_updateThread.join();
    }
    {
        std::lock_guard lock(m_mutex);
        // Sounds and lent voices go while the engine that created their voices still exists.
        m_sounds.clear();
        // Their holders may outlive the component; the handles then do nothing.
        for (const std::weak_ptr<StreamVoice::Lent>& lent : m_lent)
        {
            if (const std::shared_ptr<StreamVoice::Lent> voice = lent.lock())
            {
                voice->release();
            }
        }
        m_lent.clear();
    }
    std::lock_guard lock(m_masterMutex);
    m_master.reset();
    m_engine.reset();
}

bool SoundComponent::createEngine()
{
    m_engine = m_platform.createEngine ? m_platform.createEngine() : nullptr;
    return m_engine != nullptr;
}

// Needs createEngine to have succeeded, as m_engine is used without a test once a sink is open.
// The channel mask read here is what initialize3D and calculate3D work from, so this step comes
// before them.
bool SoundComponent::createMasteringVoice()
{
    const auto warn = [](const std::string& reason)
    {
        Logger::Write(LogLevel::Warning,
                      u"サウンドデバイスを開けないため、音声を出力せずに続行します。(" + FromUTF8(reason) + u")");
    };
    std::shared_ptr<pa::AudioSink> sink = m_platform.openOutput ? m_platform.openOutput(warn) : nullptr;
    m_deviceName = sink ? FromUTF8(sink->deviceName()) : String();
    std::lock_guard lock(m_masterMutex);
    m_master = sink ? m_engine->createMasteringVoice(std::move(sink)) : nullptr;
    if (!m_master)
    {
        return false;
    }
    // A volume set before the mastering voice existed was only stored by setMasterVolume; it takes
    // effect here.
    m_master->setVolume(static_cast<float>(m_masterVolume.load()));
    m_channelMask = m_master->channelMask();
    return true;
}

bool SoundComponent::initialize3D()
{
    // Each set bit of the mask is one speaker, so a mask of 0x3 counts as 2 channels.
    const int channels = std::popcount(m_channelMask);
    if (channels < 1 || channels > static_cast<int>(pa::DspSettings3D::MaxOutputChannels))
    {
        return false;
    }
    // Until this is filled, calculate3D gives no settings and the 3D calls return false.
    m_spatializer.emplace(m_channelMask, pa::SpeedOfSound);
    return true;
}

bool SoundComponent::init()
{
    // A joinable thread marks an init that has already succeeded, so a second call changes
    // nothing.
    if (m_updateThread.joinable())
    {
        return true;
    }
    if (!startEngine())
    {
        return false;
    }
    auto null = std::make_shared<SoundData>(Wave(0.5, NullSoundGenerator, Wave::DefaultSamplingRate), *m_engine,
                                            SoundSettings{false, 1.0, false, m_refill}, m_platform);
    if (!null->created())
    {
        Logger::Write(LogLevel::Fail, u"XAudio2: Null Sound の作成に失敗しました。");
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        m_sounds.addNull(std::move(null));
    }
    // Raised before the thread starts: update returns this flag, and a false on the first sweep
    // would end the loop at once.
    m_soundThreadRunning = true;
    m_updateThread = std::thread([this] { runUpdates(); });
    return true;
}

void SoundComponent::runUpdates()
{
    // Called without the virtual dispatch: the thread still runs while the
    // destructors of the classes above this one change the object's type.
    while (SoundComponent::update())
    {
        // The predicate sends spurious wakeups back to sleep and ends the wait early once the
        // destructor clears the flag. On a timeout the loop simply sweeps again.
        std::unique_lock lock(m_wakeMutex);
        m_wake.wait_for(lock, m_platform.updatePeriod, [this] { return !m_soundThreadRunning; });
    }
}

// The result tells runUpdates whether to go on. The whole sweep holds m_mutex, so no sound can be
// added or erased during the iteration.
bool SoundComponent::update()
{
    std::lock_guard lock(m_mutex);
    for (const auto& [id, sound] : m_sounds)
    {
        sound->fade().step();
    }
    return m_soundThreadRunning;
}

void SoundComponent::setMasterVolume(double volume)
{
    // NaN would pass through clamp unchanged, because its comparisons are all false, and would
    // then be stored as the volume.
    if (std::isnan(volume))
    {
        return;
    }
    volume = std::clamp(volume, 0.0, 1.0);
    std::lock_guard lock(m_masterMutex);
    // Compared after clamping, so 1.5 on a stored volume of 1.0 is no change and does not reach
    // the voice.
    if (volume != m_masterVolume.load())
    {
        m_masterVolume = volume;
        if (m_master)
        {
            m_master->setVolume(static_cast<float>(volume));
        }
    }
}

// Returns 0, the null sound's id, on each failure, so the caller's handle remains usable.
uint32 SoundComponent::createSound(SoundSource&& source, const LoopRange& loop, double maxSpeed, bool mono3D)
{
    if (source.isEmpty())
    {
        Logger::Write(LogLevel::Fail, u"XAudio2: 空の Wave から Sound を作成することはできません。");
        return 0;
    }
    std::shared_ptr<SoundData> sound;
    if (m_engine && m_master)
    {
        // Built before m_mutex is taken, so a slow construction does not hold up the update thread
        // or calls on other sounds. Only adding it to the table needs the lock.
        sound = std::make_shared<SoundData>(std::move(source), *m_engine,
                                            SoundSettings{loop, maxSpeed, mono3D, m_refill}, m_platform);
    }
    if (!sound || !sound->created())
    {
        Logger::Write(LogLevel::Fail, u"XAudio2: Sound の作成に失敗しました。");
        return 0;
    }
    std::lock_guard lock(m_mutex);
    return m_sounds.add(std::move(sound));
}

void SoundComponent::release(uint32 id)
{
    // The null sound cannot be released by id; it stays in the table until the component is
    // destroyed.
    if (id == 0)
    {
        return;
    }
    std::shared_ptr<SoundData> released;
    {
        std::lock_guard lock(m_mutex);
        released = m_sounds.find(id);
        // An id that is not in the table returns here, so the profiler is not told of a release
        // that did not happen.
        if (!released)
        {
            return;
        }
        m_sounds.erase(id);
        // Destroyed under the mutex, as every voice is.
        released.reset();
    }
    if (ISorvantProfiler* profiler = SorvantEngine::Instance() ? SorvantEngine::GetProfiler() : nullptr)
    {
        profiler->reportAssetRelease();
    }
}

// Looks up the sound and runs op on it with m_mutex held throughout. If there is no such sound, op
// is skipped and the result is value-initialized: false, 0 or a pair of zeros. The mutex is not
// recursive, so op must not call a method of this class that locks it; calculate3D takes no lock
// and can be called from op.
template <class Op> auto SoundComponent::withSound(uint32 id, Op op)
{
    std::lock_guard lock(m_mutex);
    const std::shared_ptr<SoundData> sound = m_sounds.find(id);
    using Result = decltype(op(*sound));
    if constexpr (std::is_void_v<Result>)
    {
        if (sound)
        {
            op(*sound);
        }
    }
    else
    {
        return sound ? op(*sound) : Result{};
    }
}

bool SoundComponent::play(uint32 id, double fadeSeconds)
{
    // The plain and the fading command go together with the time to the same fade object that
    // update steps, which is how a fade continues after this call returns. pause and stop work the
    // same way.
    return withSound(id, [&](SoundData& s)
                     { return s.fade().command(FadeCommand::Play, FadeCommand::FadeInPlay, fadeSeconds); });
}

void SoundComponent::pause(uint32 id, double fadeSeconds)
{
    withSound(id, [&](SoundData& s) { s.fade().command(FadeCommand::Pause, FadeCommand::FadeOutPause, fadeSeconds); });
}

void SoundComponent::stop(uint32 id, double fadeSeconds)
{
    withSound(id, [&](SoundData& s) { s.fade().command(FadeCommand::Stop, FadeCommand::FadeOutStop, fadeSeconds); });
}

bool SoundComponent::isPlaying(uint32 id)
{
    return withSound(id, [](SoundData& s) { return s.isPlaying(); });
}

bool SoundComponent::isPaused(uint32 id)
{
    return withSound(id, [](SoundData& s) { return s.isPaused(); });
}

uint64 SoundComponent::playedSampleCount(uint32 id)
{
    return withSound(id, [](SoundData& s) { return s.playedSampleCount(); });
}

uint32 SoundComponent::positionSamples(uint32 id)
{
    return withSound(id, [](SoundData& s) { return s.positionSamples(); });
}

// The lock ends with the call but the reference does not: it is good only while the sound stays in
// the table. EmptyWave is static, so that answer does not expire.
const Wave& SoundComponent::getWave(uint32 id)
{
    std::lock_guard lock(m_mutex);
    const std::shared_ptr<SoundData> sound = m_sounds.find(id);
    return sound ? sound->wave() : EmptyWave();
}

std::pair<uint64, uint32> SoundComponent::getLength(uint32 id)
{
    std::lock_guard lock(m_mutex);
    const std::shared_ptr<SoundData> sound = m_sounds.find(id);
    // Not done through withSound, whose default pair would give a rate of 0, and callers divide by
    // the rate.
    return sound ? sound->length() : std::pair<uint64, uint32>{0, EmptyWave().samplingRate};
}

bool SoundComponent::isLoop(uint32 id)
{
    return withSound(id, [](SoundData& s) { return s.loop().loop; });
}

std::pair<uint64, uint64> SoundComponent::getLoop(uint32 id)
{
    return withSound(id, [](SoundData& s) { return std::pair<uint64, uint64>(s.loop().begin, s.loop().end); });
}

void SoundComponent::setLoop(uint32 id, bool loop, uint64 begin, uint64 end)
{
    withSound(id, [&](SoundData& s) { s.setLoop(loop, begin, end); });
}

void SoundComponent::setPositionSamples(uint32 id, uint64 frame)
{
    withSound(id, [&](SoundData& s) { s.setPositionSamples(frame); });
}

void SoundComponent::setVolumeLR(uint32 id, std::pair<double, double> volume)
{
    withSound(id, [&](SoundData& s) { s.setVolumeLR(volume.first, volume.second); });
}

std::pair<double, double> SoundComponent::getVolumeLR(uint32 id)
{
    return withSound(id, [](SoundData& s) { return s.volumeLR(); });
}

void SoundComponent::setSpeed(uint32 id, double ratio)
{
    withSound(id, [&](SoundData& s) { s.setSpeed(ratio); });
}

double SoundComponent::getSpeed(uint32 id)
{
    return withSound(id, [](SoundData& s) { return s.speed(); });
}

std::pair<double, double> SoundComponent::getSpeedRange(uint32 id)
{
    return withSound(id, [](SoundData& s) { return s.speedRange(); });
}

void SoundComponent::setTempo(uint32 id, double tempo)
{
    withSound(id, [&](SoundData& s) { s.setTempo(tempo); });
}

double SoundComponent::getTempo(uint32 id)
{
    return withSound(id, [](SoundData& s) { return s.tempo(); });
}

void SoundComponent::setPitch(uint32 id, double semitones)
{
    withSound(id, [&](SoundData& s) { s.setPitch(semitones); });
}

double SoundComponent::getPitch(uint32 id)
{
    return withSound(id, [](SoundData& s) { return s.pitch(); });
}

// Called with m_mutex already held by withSound. No value means that the sound is not 3D, that the
// platform or the speaker layout has no 3D support, or that the calculation failed; callers turn
// each case into false.
std::optional<pa::DspSettings3D> SoundComponent::calculate3D(const SoundData& sound, const SoundEmitter3D& emitter,
                                                             const SoundListener3D& listener) const
{
    if (!sound.is3D() || !m_platform.has3DCalculate || !m_spatializer)
    {
        return std::nullopt;
    }
    pa::Listener3D l;
    l.position = ToVector(listener.x, listener.y, listener.z);
    l.velocity = ToVector(listener.velocityX, listener.velocityY, listener.velocityZ);
    pa::Emitter3D e;
    e.position = ToVector(emitter.x, emitter.y, emitter.z);
    e.velocity = ToVector(emitter.velocityX, emitter.velocityY, emitter.velocityZ);
    e.curveDistanceScaler = static_cast<float>(emitter.curveDistanceScaler);
    e.dopplerScaler = static_cast<float>(emitter.dopplerScaler);
    pa::DspSettings3D settings;
    // Filled in before calculate and counted from the same mask the spatializer was built with, so
    // the two agree on the number of output channels.
    settings.destinationChannels = static_cast<uint32>(std::popcount(m_channelMask));
    constexpr uint32 Flags =
        pa::CalculateMatrix | pa::CalculateDelay | pa::CalculateLowPassDirect | pa::CalculateDoppler;
    if (!m_spatializer->calculate(l, e, Flags, settings))
    {
        return std::nullopt;
    }
    return settings;
}

bool SoundComponent::playExtraVoice3D(uint32 id, const SoundEmitter3D& emitter, const SoundListener3D& listener)
{
    return withSound(id,
                     [&](SoundData& s)
                     {
                         const auto settings = calculate3D(s, emitter, listener);
                         // Without settings the && stops here, so no extra voice is requested.
                         return settings && s.extraVoices().play3D(*m_engine, s.wave(), s.format(), *settings);
                     });
}

bool SoundComponent::playExtraVoice(uint32 id, std::pair<double, double> volume, double speed)
{
    return withSound(id, [&](SoundData& s)
                     { return s.extraVoices().play(*m_engine, s.wave(), s.format(), s.voiceFlags(), volume, speed); });
}

void SoundComponent::pauseExtraVoices(uint32 id)
{
    withSound(id, [](SoundData& s) { s.extraVoices().pauseAll(); });
}

void SoundComponent::resumeExtraVoices(uint32 id)
{
    withSound(id, [](SoundData& s) { s.extraVoices().resumeAll(); });
}

void SoundComponent::stopExtraVoices(uint32 id)
{
    withSound(id, [](SoundData& s) { s.extraVoices().stopAll(); });
}

std::size_t SoundComponent::extraVoiceCount(uint32 id)
{
    return withSound(id,
                     [](SoundData& s)
                     {
                         s.extraVoices().purge();
                         return s.extraVoices().size();
                     });
}

bool SoundComponent::update3D(uint32 id, const SoundEmitter3D& emitter, const SoundListener3D& listener)
{
    return withSound(id,
                     [&](SoundData& s)
                     {
                         const auto settings = calculate3D(s, emitter, listener);
                         // Acts on the sound's main voice, and only when there is one; the
                         // settings are worked out afresh from the positions passed in each call.
                         return settings && s.voice() && Apply3D(*s.voice(), *settings);
                     });
}

bool SoundComponent::is3D(uint32 id)
{
    return withSound(id, [](SoundData& s) { return s.is3D(); });
}

StreamVoice SoundComponent::createStreamVoice(const pa::WaveFormat& format, StreamVoiceSource& source)
{
    std::lock_guard lock(m_mutex);
    if (!m_engine || !m_master)
    {
        return {};
    }
    // Created before the voice because the engine is given its address at creation. It then takes
    // ownership of the voice through attach.
    auto lent = std::make_shared<StreamVoice::Lent>(source);
    std::unique_ptr<pa::SourceVoice> voice = m_engine->createSourceVoice(format, 0, 1.0f, lent.get());
    if (!voice)
    {
        return {};
    }
    lent->attach(std::move(voice));
    // Entries whose holders are gone are dropped on each creation, which keeps the list from
    // growing without end.
    std::erase_if(m_lent, [](const std::weak_ptr<StreamVoice::Lent>& l) { return l.expired(); });
    // Only a weak reference is kept, so the caller's StreamVoice decides how long the voice lives,
    // while the destructor can still reach and release one that is in use.
    m_lent.push_back(lent);
    return StreamVoice(std::move(lent));
}

bool SoundComponent::setSamples(uint32 id, uint32 offset, const WaveSample* frames, uint32 count)
{
    return withSound(id, [&](SoundData& s) { return s.setSamples(offset, frames, count); });
}

} // namespace sorv
