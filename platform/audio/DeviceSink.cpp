#include "platform/audio/DeviceSink.hpp"

#include "platform/alsa/AlsaMessages.hpp"
#include "platform/audio/NullSink.hpp"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace sorv::platform::audio {

namespace {

class SDLDeviceSink final : public AudioSink
{
public:
    explicit SDLDeviceSink(OutputWarning warning) : m_warning(std::move(warning)) {}

    // SDL's audio and events are running. Opens the default device, paused;
    // false with SDL's error when there is none.
    bool open(std::string& error)
    {
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(PreferredDeviceRate);
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        wanted.samples = DeviceBufferFrames;
        wanted.callback = &SDLDeviceSink::fillStream;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (m_device == 0)
        {
            error = SDL_GetError();
            return false;
        }
        m_rate = static_cast<std::uint32_t>(obtained.freq);
        m_name = DefaultDeviceName();
        m_fallback = std::make_unique<NullSink>(m_rate);
        SDL_AddEventWatch(&SDLDeviceSink::watchEvent, this);
        return true;
    }

    ~SDLDeviceSink() override
    {
        if (m_device == 0)
        {
            return;
        }
        stop();
        // Waits for a watch call under way on another thread.
        SDL_DelEventWatch(&SDLDeviceSink::watchEvent, this);
        SDL_CloseAudioDevice(m_device);
        m_fallback.reset();
    }

    std::uint32_t sampleRate() const override { return m_rate; }
    std::string deviceName() const override { return m_name; }

    // Lock order: SDL's device lock, then m_switchLock (SDL may report a
    // removal from its audio thread with the device locked), so neither
    // start nor stop takes the device lock while holding m_switchLock.
    void start(PassSource& source) override
    {
        SDL_LockAudioDevice(m_device);
        m_source = &source;
        SDL_UnlockAudioDevice(m_device);
        bool removed = false;
        {
            std::lock_guard lock(m_switchLock);
            m_fallbackSource = &source;
            removed = m_removed;
            if (removed)
            {
                m_fallback->start(source);
            }
        }
        if (!removed)
        {
            SDL_PauseAudioDevice(m_device, 0);
        }
    }

    void stop() override
    {
        // Locking the device waits for a callback under way; afterwards the
        // callback only writes silence.
        SDL_LockAudioDevice(m_device);
        m_source = nullptr;
        SDL_UnlockAudioDevice(m_device);
        SDL_PauseAudioDevice(m_device, 1);
        std::lock_guard lock(m_switchLock);
        m_fallbackSource = nullptr;
        m_fallback->stop();
    }

private:
    // The device a null name opens; device 0 where the system names no
    // default.
    static std::string DefaultDeviceName()
    {
        char* name = nullptr;
        SDL_AudioSpec spec{};
        if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0 && name != nullptr)
        {
            std::string text = name;
            SDL_free(name);
            return text;
        }
        const char* first = SDL_GetAudioDeviceName(0, 0);
        return first != nullptr ? first : "";
    }

    static void SDLCALL fillStream(void* self, Uint8* stream, int bytes)
    {
        static_cast<SDLDeviceSink*>(self)->fill(reinterpret_cast<float*>(stream), bytes);
    }

    // On SDL's audio thread, under the device lock, so m_source holds still.
    void fill(float* stereo, int bytes)
    {
        const auto frames = static_cast<std::uint32_t>(bytes) / (2 * sizeof(float));
        if (m_source == nullptr || m_removedFlag.load())
        {
            std::memset(stereo, 0, static_cast<std::size_t>(bytes));
            return;
        }
        m_source->render(stereo, frames);
    }

    static int SDLCALL watchEvent(void* self, SDL_Event* event)
    {
        if (event->type == SDL_AUDIODEVICEREMOVED && event->adevice.iscapture == 0)
        {
            static_cast<SDLDeviceSink*>(self)->removed(event->adevice.which);
        }
        return 1;
    }

    void removed(Uint32 device)
    {
        if (device != m_device || m_removedFlag.exchange(true))
        {
            return;
        }
        {
            std::lock_guard lock(m_switchLock);
            m_removed = true;
            if (m_fallbackSource != nullptr)
            {
                m_fallback->start(*m_fallbackSource);
            }
        }
        if (m_warning)
        {
            // The event carries no error of its own.
            m_warning("SDL reported the sound device removed");
        }
    }

    const OutputWarning m_warning;
    SDL_AudioDeviceID m_device = 0;
    std::uint32_t m_rate = 0;
    std::string m_name;
    std::unique_ptr<NullSink> m_fallback;
    std::atomic<bool> m_removedFlag{false};
    std::mutex m_switchLock;
    PassSource* m_source = nullptr;         // under the device lock
    PassSource* m_fallbackSource = nullptr; // under m_switchLock
    bool m_removed = false;                 // under m_switchLock
};

// Keeps SDL's audio and event subsystems up while the sink lives.
class SDLAudioSession
{
public:
    bool init(std::string& error)
    {
        // Removal reaches the sink as an event, so events run too.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        {
            error = SDL_GetError();
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
            return false;
        }
        m_running = true;
        return true;
    }
    ~SDLAudioSession()
    {
        if (m_running)
        {
            SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
        }
    }

private:
    bool m_running = false;
};

// The sink with the session it needs, ended in that order. When the device
// does not open, the null sink in its place keeps the session too: ending
// SDL's audio at once would wait for its device watch thread to wake (up to
// a tenth of a second) on the way to the first frame.
struct DeviceOutput
{
    SDLAudioSession session;
    std::shared_ptr<AudioSink> sink;
};

std::shared_ptr<AudioSink> NullAfter(const OutputWarning& warning, const std::string& reason)
{
    if (warning)
    {
        warning(reason);
    }
    return std::make_shared<NullSink>(PreferredDeviceRate);
}

} // namespace

std::shared_ptr<AudioSink> OpenDeviceSink(OutputWarning warning)
{
    // SDL's error answers say what ALSA would print, once, in its own words.
    alsa::SilenceAlsa();
    auto output = std::make_shared<DeviceOutput>();
    std::string error;
    if (!output->session.init(error))
    {
        return NullAfter(warning, error);
    }
    auto device = std::make_shared<SDLDeviceSink>(warning);
    if (device->open(error))
    {
        output->sink = std::move(device);
    }
    else
    {
        device.reset();
        output->sink = NullAfter(warning, error);
    }
    // The returned pointer shares ownership of the session.
    return std::shared_ptr<AudioSink>(output, output->sink.get());
}

} // namespace sorv::platform::audio
