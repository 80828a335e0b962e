#pragma once
// An engine for the graphics component's tests: the test engine with the
// real graphics and texture components on a back end the test gives, the
// configuration file written into a folder of the test's own, and an input
// component whose keyboard the test scripts.

#include "engine/core/DateTime.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/CD3D11.hpp"
#include "engine/graphics/CTextureD3D11.hpp"
#include "engine/window/CInput.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sorv::test {

class ScriptedInput final : public CInput
{
public:
    ScriptedInput() : CInput(InputDevices{}) {}
    bool init() override { return true; }
    const KeyboardState& getKeyboard() const override { return keyboard; }

    // The key went down in this frame.
    void press(uint8 virtualKey)
    {
        keyboard.previous[virtualKey] = 0;
        keyboard.now[virtualKey] = 1;
    }
    void hold(uint8 virtualKey) { keyboard.previous[virtualKey] = keyboard.now[virtualKey] = 1; }
    void releaseAll() { keyboard = {}; }

    KeyboardState keyboard;
};

// Held by a test that saves into the default screenshot folder or looks
// there for what it saved: the test programs of this folder run side by
// side and share it, and a window of time alone does not tell one
// process's files from another's. An exclusive lock on a file beside the
// folder, given back when the holder ends.
class ScreenshotFolderLock
{
public:
    ScreenshotFolderLock()
        : m_descriptor(::open((ToUTF8(FileSystem::StartupDirectory()) + "Screenshot.lock").c_str(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (m_descriptor >= 0)
        {
            while (::flock(m_descriptor, LOCK_EX) != 0 && errno == EINTR)
            {
            }
        }
    }
    ~ScreenshotFolderLock()
    {
        if (m_descriptor >= 0)
        {
            ::close(m_descriptor);
        }
    }
    ScreenshotFolderLock(const ScreenshotFolderLock&) = delete;
    ScreenshotFolderLock& operator=(const ScreenshotFolderLock&) = delete;

private:
    int m_descriptor;
};

// The screenshots (or recordings) saved at the default path between two
// times. Callers hold a ScreenshotFolderLock over the saving and the
// search, and remove what they find.
inline std::vector<std::filesystem::path> ScreenshotsTakenBetween(const DateTime& from, const DateTime& to,
                                                                  const std::string& extension = ".png")
{
    std::vector<std::filesystem::path> files;
    const auto folder = std::filesystem::path(ToUTF8(FileSystem::StartupDirectory())) / "Screenshot";
    const std::string first = ToUTF8(from.format(u"yyyyMMdd-HHmmss-SSS"));
    const std::string last = ToUTF8(to.format(u"yyyyMMdd-HHmmss-SSS"));
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == extension && stem >= first && stem <= last)
        {
            files.push_back(entry.path());
        }
    }
    return files;
}

class GraphicsEngine
{
public:
    // Builds the engine; "Engine/config.ini" holds the given text when it is
    // not empty. configure may replace components before the engine is made.
    GraphicsEngine(std::shared_ptr<platform::gpu::Backend> backend, platform::gpu::NativeWindow window,
                   const std::string& configText = {}, const std::function<void(TestEngine&)>& configure = {})
        : m_folder(NewScratchFolder()), m_backend(std::move(backend)), m_window(window)
    {
        if (!configText.empty())
        {
            WriteFileBytes(m_folder / "Engine" / "config.ini", configText);
        }
        m_directory = std::make_unique<WorkingDirectoryScope>(m_folder);
        test.backends.graphics = [this] { return GraphicsPlatform{m_backend, m_window}; };
        test.useReal<ISorvantGraphics>();
        test.factories.set<ISorvantInput>([this] { return input = new ScriptedInput(); });
        if (configure)
        {
            configure(test);
        }
        test.create();
        SorvantEngine::GetConfig()->init();
    }
    ~GraphicsEngine()
    {
        test.destroy();
        m_directory.reset();
    }

    ISorvantGraphics& graphics() { return *SorvantEngine::GetGraphics(); }
    ISorvantTexture& textures() { return *SorvantEngine::GetTexture(); }
    const LogCapture& log() const { return test.log; }

    TestEngine test;
    ScriptedInput* input = nullptr;

private:
    std::filesystem::path m_folder;
    std::shared_ptr<platform::gpu::Backend> m_backend;
    platform::gpu::NativeWindow m_window;
    std::unique_ptr<WorkingDirectoryScope> m_directory;
};

} // namespace sorv::test
