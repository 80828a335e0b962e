#pragma once
// An engine for the graphics component's tests: the test engine with the
// real graphics and texture components on a back end the test gives, the
// configuration file written into a folder of the test's own, and an input
// component whose keyboard the test scripts.

#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/CD3D11.hpp"
#include "engine/graphics/CTextureD3D11.hpp"
#include "engine/window/CInput.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <memory>
#include <string>

namespace sorv::test
{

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

class GraphicsEngine
{
public:
    // Builds the engine; "Engine/config.ini" holds the given text when it is
    // not empty.
    GraphicsEngine(std::shared_ptr<platform::gpu::Backend> backend, platform::gpu::NativeWindow window,
                   const std::string& configText = {})
        : m_folder(NewScratchFolder()), m_backend(std::move(backend)), m_window(window)
    {
        if (!configText.empty())
        {
            WriteFileBytes(m_folder / "Engine" / "config.ini", configText);
        }
        m_directory = std::make_unique<WorkingDirectoryScope>(m_folder);
        test.factories.set<ISorvantGraphics>(
            [this] {
                return new CD3D11([this] { return GraphicsPlatform{m_backend, m_window}; });
            });
        test.factories.set<ISorvantInput>([this] { return input = new ScriptedInput(); });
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
