/*
 * Lets a test see which component calls the engine makes, and in what order, and choose which of
 * them fail. Classes built on FakeInit replace the real init with a journal entry, while the
 * Recorded ones note the call and then go on to the real code. They hold the journal by reference,
 * so it has to outlive them. A test scripts its answers first, lets the engine run, then reads the
 * journal back. The message box fake also takes part in the engine's mailbox, so that requests
 * from other threads reach the UI thread.
 */
#pragma once
// Fakes of the engine components that start-up, the frame and the UI loop
// call. Each records its calls in one shared journal ("Window.init") and
// answers with the result scripted for that call (true unless told).

#include "engine/assets/CAddon.hpp"
#include "engine/audio/CXAudio28.hpp"
#include "engine/core/CConfig.hpp"
#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/ISorvantSplash.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/CD3D11.hpp"
#include "engine/graphics/CEffect.hpp"
#include "engine/gui/CGUI.hpp"
#include "engine/image/CGDIPlus.hpp"
#include "engine/media/CMF.hpp"
#include "engine/media/CMediaPlayer.hpp"
#include "engine/services/CFileMonitor.hpp"
#include "engine/services/CProfiler.hpp"
#include "engine/services/CSIMD.hpp"
#include "engine/startup/EngineBox.hpp"
#include "engine/text/CFont.hpp"
#include "engine/window/CWindow.hpp"
#include "engine/window/ISorvantMessageBox.hpp"
#include "engine/window/ISorvantNotifier.hpp"
#include "engine/window/UIRequestKind.hpp"
#include "platform/fonts/FakeFontBackend.hpp"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sorv::test {

// One mutex guards the calls, the scripted results and the boxes, as components may call from
// several threads. The readers return copies made under the lock, so a test can walk through them
// while calls still arrive.
class FakeJournal
{
public:
    // Records the call and returns its scripted result.
    bool call(const std::string& name)
    {
        std::lock_guard lock(m_mutex);
        // Recorded before the result is looked up, so a call scripted to fail still shows in the
        // journal.
        m_calls.push_back(name);
        // Looked up with find, because operator[] would insert false for an unscripted name and
        // make that call fail.
        const auto found = m_results.find(name);
        return found == m_results.end() || found->second;
    }
    // The answer holds for each later call of that name until it is replaced; clear() does not
    // remove it.
    void answer(const std::string& name, bool result)
    {
        std::lock_guard lock(m_mutex);
        m_results[name] = result;
    }
    std::vector<std::string> calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    // The recorded calls whose names end with the suffix (".init").
    std::vector<std::string> callsEndingWith(const std::string& suffix) const
    {
        std::vector<std::string> found;
        // calls() takes the lock and returns a copy. Locking here as well would deadlock, since
        // std::mutex is not recursive.
        for (const std::string& name : calls())
        {
            // The size test comes first, because the unsigned subtraction would wrap for a name
            // shorter than the suffix. For "Window.init" and ".init" the comparison starts at 11 -
            // 5 = 6.
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            {
                found.push_back(name);
            }
        }
        return found;
    }
    // Forgets the call names only: scripted results, boxes and a posted quit stay.
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
    }

    struct Box
    {
        String caption;
        String text;
        // Whether the box was shown on the UI thread, taken at the moment of showing.
        bool onUIThread;
    };
    void recordBox(Box box)
    {
        std::lock_guard lock(m_mutex);
        m_boxes.push_back(std::move(box));
    }
    std::vector<Box> boxes() const
    {
        std::lock_guard lock(m_mutex);
        return m_boxes;
    }

    // A quit message for the fake window to deliver on its next turn.
    void postQuit() { m_quitPosted = true; }
    // Reads and resets the flag in one step, so a quit is delivered once. Two posts before a take
    // count as one.
    bool takeQuit() { return m_quitPosted.exchange(false); }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::map<std::string, bool> m_results;
    std::vector<Box> m_boxes;
    std::atomic<bool> m_quitPosted{false};
};

// A component whose init is recorded as "<name>.init".
template <class Base> class FakeInit : public Base
{
public:
    // Further arguments go to the component's constructor.
    template <class... Args>
    FakeInit(FakeJournal& journal, std::string name, Args&&... args)
        : Base(std::forward<Args>(args)...), m_journal(journal), m_name(std::move(name))
    {
    }
    // The base's own init is not run, so a scripted true does not mean that the component is set
    // up.
    bool init() override { return m_journal.call(m_name + ".init"); }

protected:
    FakeJournal& m_journal;
    std::string m_name;
};

// The logger's slot: lines go to the test's LogCapture, which overrides it.
class FakeLogger final : public ISorvantLogger
{
public:
    explicit FakeLogger(FakeJournal& journal) : m_journal(journal) {}
    bool init() override { return m_journal.call("Logger.init"); }
    void write(LogLevel, const String&) override {}
    void writeRaw(const String&) override {}
    void writeOnce(LogLevel, const String&, uint32) override {}
    // This class has no messages of its own, so the lookup goes on to the fallback logger.
    const char16_t* getMessage(uint32 index) override { return detail::FallbackLogger().getMessage(index); }

private:
    FakeJournal& m_journal;
};

// The real configuration, with its start recorded.
class RecordedConfig final : public CConfig
{
public:
    explicit RecordedConfig(FakeJournal& journal) : m_journal(journal) {}
    void init() override
    {
        // The scripted answer is dropped, as init returns nothing.
        m_journal.call("Config.init");
        CConfig::init();
    }

private:
    FakeJournal& m_journal;
};

// The real SIMD detection and profiler, with their starts recorded.
class RecordedSIMD final : public CSIMD
{
public:
    explicit RecordedSIMD(FakeJournal& journal) : m_journal(journal) {}
    bool init() override
    {
        m_journal.call("SIMD.init");
        // The result is the real detection's; scripting "SIMD.init" to false changes nothing.
        return CSIMD::init();
    }

private:
    FakeJournal& m_journal;
};

// Its results come from CProfiler, not from the journal's script.
class RecordedProfiler final : public CProfiler
{
public:
    explicit RecordedProfiler(FakeJournal& journal) : CProfiler(ShowEngineBox), m_journal(journal) {}
    bool init() override
    {
        m_journal.call("Profiler.init");
        return CProfiler::init();
    }
    bool checkAssetChurn() override
    {
        m_journal.call("Profiler.checkAssetChurn");
        return CProfiler::checkAssetChurn();
    }
    void reportAssetCreation() override
    {
        // Counted instead of journalled, so asset traffic does not appear among the recorded
        // calls.
        ++assetCreations;
        CProfiler::reportAssetCreation();
    }
    void reportAssetRelease() override
    {
        ++assetReleases;
        CProfiler::reportAssetRelease();
    }

    // Atomic, so that no count is lost when assets are created or released on several threads.
    std::atomic<int> assetCreations{0};
    std::atomic<int> assetReleases{0};

private:
    FakeJournal& m_journal;
};

class FakeSplash final : public ISorvantSplash
{
public:
    explicit FakeSplash(FakeJournal& journal) : m_journal(journal) {}
    void start() override { m_journal.call("Splash.start"); }
    void stop(int32) override { m_journal.call("Splash.stop"); }

private:
    FakeJournal& m_journal;
};

class FakeWindow final : public FakeInit<CWindow>
{
public:
    FakeWindow(FakeJournal& journal, std::unique_ptr<platform::window::WindowBackend> backend)
        : FakeInit(journal, "Window", std::move(backend))
    {
    }
    void show() override { m_journal.call("Window.show"); }
    void destroy() override
    {
        m_journal.call("Window.destroy");
        CWindow::destroy();
    }
    // CWindow::update is not run; a test ends or continues the loop through the scripted answer.
    bool update() override { return m_journal.call("Window.update"); }
    void setTopmost() override { m_journal.call("Window.setTopmost"); }
    bool processMessages(int32 maxMessages) override
    {
        // A posted quit is tested first and ends the turn with false before CWindow handles any
        // message. As takeQuit resets it, the next turn goes to CWindow again.
        return !m_journal.takeQuit() && CWindow::processMessages(maxMessages);
    }
};

// The real font component on the fake face, with its start recorded.
class RecordedFont final : public CFont
{
public:
    // The maker keeps a share of the face, so every backend it makes works on the same state as
    // the test's.
    RecordedFont(FakeJournal& journal, std::shared_ptr<platform::fonts::FakeFontState> face)
        : CFont([face] { return std::make_unique<platform::fonts::FakeFontBackend>(face); }), m_journal(journal)
    {
    }
    // A scripted false skips CFont::init altogether, leaving the real component not started.
    bool init() override { return m_journal.call("Font.init") && CFont::init(); }

private:
    FakeJournal& m_journal;
};

class FakeFileMonitor final : public FakeInit<CFileMonitor>
{
public:
    explicit FakeFileMonitor(FakeJournal& journal) : FakeInit(journal, "FileMonitor") {}
    void update() override { m_journal.call("FileMonitor.update"); }
};

class FakeSound final : public FakeInit<CXAudio28>
{
public:
    explicit FakeSound(FakeJournal& journal) : FakeInit(journal, "Sound") {}
};

class FakeMediaPlayer final : public FakeInit<CMediaPlayer>
{
public:
    explicit FakeMediaPlayer(FakeJournal& journal) : FakeInit(journal, "MediaPlayer") {}
    // Scripted false unless told: "MediaPlayer.isPlaying" answers true only
    // when a test says so.
    bool isPlaying() override
    {
        // The journal only notes the question. Its scripted answer is ignored, and setPlaying
        // decides the result.
        m_journal.call("MediaPlayer.isPlaying");
        return m_playing;
    }
    bool update() override { return m_journal.call("MediaPlayer.update"); }
    void setPlaying(bool playing) { m_playing = playing; }

private:
    bool m_playing = false;
};

// Each override replaces the CD3D11 call with a journal entry and does not go on to the base.
// Those that return bool can be scripted to fail.
class FakeGraphics final : public FakeInit<CD3D11>
{
public:
    explicit FakeGraphics(FakeJournal& journal) : FakeInit(journal, "Graphics", GraphicsPlatformMaker{}) {}
    bool flush() override { return m_journal.call("Graphics.flush"); }
    bool present() override { return m_journal.call("Graphics.present"); }
    void clear() override { m_journal.call("Graphics.clear"); }
    bool resizeBuffers(const Size&) override { return m_journal.call("Graphics.resizeBuffers"); }
    void drawVideo(const PresentedVideo&) override { m_journal.call("Graphics.drawVideo"); }
};

class FakeGUI final : public FakeInit<CGUI>
{
public:
    explicit FakeGUI(FakeJournal& journal) : FakeInit(journal, "GUI") {}
    void updateAll() override { m_journal.call("GUI.updateAll"); }
    void drawAll() override { m_journal.call("GUI.drawAll"); }
};

// Derives from CAddon directly, so no init of it is journalled.
class FakeAddon final : public CAddon
{
public:
    explicit FakeAddon(FakeJournal& journal) : m_journal(journal) {}
    bool updateAll() override { return m_journal.call("Addon.updateAll"); }

private:
    FakeJournal& m_journal;
};

// The engine's message boxes, answered with OK and recorded in the
// journal; asked from another thread they go through the mailbox like the
// real ones.
class FakeMessageBox final : public ISorvantMessageBox
{
public:
    explicit FakeMessageBox(FakeJournal& journal) : m_journal(journal) {}

    // Shows the caption and text that show() stored last, so it relies on the request having been
    // filled first.
    int32 showOnUIThread() override
    {
        m_journal.call("MessageBox.show");
        std::lock_guard lock(m_mutex);
        // Takes the journal's mutex while holding this one. The journal does not call back into
        // the box, so the two locks are taken in one order only.
        m_journal.recordBox({m_caption, m_text, SorvantEngine::IsUIThread()});
        return 1;
    }

    // Its boxes answer at once: none stays open.
    void closeOpen() override {}

    int32 show(const String& caption, const String& text, uint32) override
    {
        // The lambda refers to the caller's caption and text, so it must run before show()
        // returns.
        const Optional<int32> answer = SorvantEngine::GetNotifier()->send(UIRequestKind::MessageBox,
                                                                          [&]
                                                                          {
                                                                              // Keeps the two strings together against a
                                                                              // showOnUIThread running on another thread.
                                                                              std::lock_guard lock(m_mutex);
                                                                              m_caption = caption;
                                                                              m_text = text;
                                                                          },
                                                                          {});
        // Without an answer the result is 0, which a caller can tell from the 1 of a box that was
        // shown.
        return answer.hasValue() ? answer.value() : 0;
    }

private:
    FakeJournal& m_journal;
    mutable std::mutex m_mutex;
    String m_caption;
    String m_text;
};

} // namespace sorv::test
