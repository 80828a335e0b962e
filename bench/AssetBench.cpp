// The editor's per-frame asset fetches, 2,000 a frame (FontAsset("editor")
// and TextureAsset("notes") by turns), against as many lookups of those
// names in a std::unordered_map<std::u16string, Font> with a copy of the
// handle found, the two by turns in one run. Textures are made on the
// recording device and fonts on FreeType, so no display is needed.
#include "engine/assets/FontAsset.hpp"
#include "engine/assets/TextureAsset.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/image/Image.hpp"
#include "engine/startup/DefaultComponents.hpp"
#include "engine/text/ISorvantFont.hpp"
#include "platform/gpu/RecordingBackend.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

using E = sorv::SorvantEngine;
constexpr int FetchesPerFrame = 2000;

// The setup both benchmarks share: a running engine with the two assets loaded, and the map they
// are measured against. The first step that fails leaves its message in m_error and ends the
// constructor, with the map still empty, so a benchmark must ask error() before it uses an asset
// or the map.
class AssetScene
{
public:
    AssetScene()
    {
        // This holds for the rest of the process, not just for the setup.
        std::freopen("/dev/null", "w", stderr);
        sorv::ComponentBackends backends = sorv::DesktopBackends();
        // Only the graphics backend is exchanged; the others stay those of the desktop.
        backends.graphics = []
        {
            return sorv::GraphicsPlatform{std::make_shared<sorv::platform::gpu::RecordingBackend>(),
                                          sorv::platform::gpu::NativeWindow{}};
        };
        m_engine = std::make_unique<E>(sorv::DefaultComponents(backends));
        E::GetConfig()->init();
        if (!E::GetGraphics()->init() || !E::GetFont()->init())
        {
            m_error = "the graphics or font component did not start";
            return;
        }
        const sorv::FilePath notes = sorv::FileSystem::TempFolder() + u"/bench-notes.png";
        // The conditions run in order and stop at the first failure, so the picture is on disk
        // before its path is registered.
        if (!sorv::Image(256, 128, sorv::Color(0, 128, 255, 255)).save(notes, sorv::ImageFormat::PNG) ||
            !sorv::TextureAsset::Register(u"notes", notes, {}, 0) ||
            !sorv::FontAsset::Register(u"editor", sorv::FontAssetData(16, u"UmePlus P Gothic")))
        {
            m_error = "the assets could not be registered";
            return;
        }
        // Loaded here, as the editor's first frame loads them.
        if (sorv::FontAsset(u"editor").isEmpty() || sorv::TextureAsset(u"notes").isEmpty())
        {
            m_error = "the assets did not load";
            return;
        }
        m_reference.emplace(u"editor", sorv::FontAsset(u"editor"));
        // The font stands in for the texture here: the map measures a lookup and a handle copy,
        // and one value type serves both names.
        m_reference.emplace(u"notes", sorv::FontAsset(u"editor"));
    }

    const char* error() const { return m_error; }
    const std::unordered_map<std::u16string, sorv::Font>& reference() const { return m_reference; }

private:
    // Declared before the map and so destroyed after it: the font handles are released while the
    // engine still exists.
    std::unique_ptr<E> m_engine;
    std::unordered_map<std::u16string, sorv::Font> m_reference;
    const char* m_error = nullptr;
};

AssetScene& Scene()
{
    // Built by the first call. Each benchmark calls Scene() before its loop, so the setup is never
    // timed.
    static AssetScene scene;
    return scene;
}

void EditorFetches(benchmark::State& state)
{
    if (Scene().error())
    {
        state.SkipWithError(Scene().error());
        return;
    }
    for (auto _ : state)
    {
        // 1,000 rounds of two fetches make the 2,000 of a frame.
        for (int i = 0; i < FetchesPerFrame / 2; ++i)
        {
            const sorv::FontAsset font(u"editor");
            const sorv::TextureAsset notes(u"notes");
            // Using both ids keeps the compiler from dropping the fetches as unused.
            benchmark::DoNotOptimize(font.id() + notes.id());
        }
    }
    state.counters["fetches"] = FetchesPerFrame;
}
BENCHMARK(EditorFetches)->Unit(benchmark::kMicrosecond);

void MapLookups(benchmark::State& state)
{
    if (Scene().error())
    {
        state.SkipWithError(Scene().error());
        return;
    }
    const std::unordered_map<std::u16string, sorv::Font>& map = Scene().reference();
    for (auto _ : state)
    {
        for (int i = 0; i < FetchesPerFrame / 2; ++i)
        {
            // The key string is built anew for each lookup and is part of the time. The result of
            // find is used unchecked, which the error test above allows: without an error both
            // names are in the map.
            const sorv::Font font = map.find(std::u16string(u"editor"))->second;
            const sorv::Font notes = map.find(std::u16string(u"notes"))->second;
            benchmark::DoNotOptimize(font.id() + notes.id());
        }
    }
    state.counters["fetches"] = FetchesPerFrame;
}
BENCHMARK(MapLookups)->Unit(benchmark::kMicrosecond);

} // namespace
