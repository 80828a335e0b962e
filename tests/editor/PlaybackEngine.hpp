#pragma once
// An engine for the editor's playback and its frame's drawing: the
// program's sound component on our mixer with a manual sink the test steps
// (fades never step by themselves), the real asset registry with the
// editor's assets, GUI, graphics and 2D renderer on the recording device,
// fonts on the fake face, and a print overlay that keeps what was printed.
// Files are made in a folder of the test's own.

#include "app/editor/EditorAssets.hpp"
#include "app/editor/GUITextureButton.hpp"
#include "engine/assets/ISorvantApplicationUtility.hpp"
#include "engine/assets/SoundAsset.hpp"
#include "engine/audio/SoundComponent.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/CD3D11Renderer2D.hpp"
#include "engine/gui/GUISlider.hpp"
#include "engine/gui/GUIText.hpp"
#include "engine/gui/GUIToggleSwitch.hpp"
#include "platform/audio/ManualSink.hpp"
#include "platform/audio/Mixer.hpp"
#include "tests/support/ManualSoundPlatform.hpp"
#include "tests/support/ScratchFolders.hpp"
#include "tests/support/TestEngine.hpp"
#include "tests/support/WorkingDirectory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace sorv::test {

// The overlay's printed text, kept until a clear.
class PrintedOverlay final : public ISorvantApplicationUtility
{
public:
    explicit PrintedOverlay(String& printed) : m_printed(printed) {}
    void addLabel(const String&, const Vec2&, bool) override {}
    void print(const String& text) override { m_printed += text; }
    void draw() override {}
    void clear() override { m_printed.clear(); }

private:
    String& m_printed;
};

class PlaybackEngine
{
public:
    static constexpr uint32 Rate = 44100;

    PlaybackEngine() : folder(NewScratchFolder()), m_directory(std::make_unique<WorkingDirectoryScope>(folder))
    {
        test.backends.sound = [this] { return ManualSoundPlatform(sink); };
        test.useReal<ISorvantSound>();
        test.useReal<ISorvantGraphics>();
        test.useReal<ISorvantInput>();
        test.useReal<ISorvantGUI>();
        test.factories.set<ISorvantApplicationUtility>([this] { return new PrintedOverlay(printed); });
        started = test.startWithWindow();
        if (started)
        {
            fumenta::RegisterEditorAssets();
        }
    }
    ~PlaybackEngine()
    {
        test.destroy();
        m_directory.reset();
    }

    // Whole passes of the mixer, so that each one mixes what plays at its call.
    void renderPasses(uint32 passes)
    {
        for (uint32 i = 0; i < passes; ++i)
        {
            sink->render(platform::audio::Mixer::PassFrames(Rate));
        }
    }
    // The one-shot voices the sound asset holds.
    static std::size_t voicesOf(const char16_t* asset)
    {
        return static_cast<SoundComponent&>(*SorvantEngine::GetSound()).extraVoiceCount(SoundAsset(asset).id());
    }
    // A silent WAV file of that length in the test's folder.
    String writeSong(const std::string& name, double seconds, uint32 rate = 8000) const
    {
        const Wave wave(static_cast<uint32>(seconds * rate), rate);
        const String path = PathText(folder / name);
        EXPECT_TRUE(wave.save(path));
        return path;
    }
    CD3D11Renderer2D& renderer() { return static_cast<CD3D11Renderer2D&>(*SorvantEngine::GetRenderer2D()); }

    TestEngine test;
    std::shared_ptr<platform::audio::ManualSink> sink = std::make_shared<platform::audio::ManualSink>(Rate);
    String printed;
    std::filesystem::path folder;
    bool started = false;

private:
    std::unique_ptr<WorkingDirectoryScope> m_directory;
};

} // namespace sorv::test
