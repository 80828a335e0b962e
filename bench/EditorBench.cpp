// The editor's per-frame and open costs on ChartBench's busy chart, on the
// recording GPU back end with the built-in fonts, each side timed by the
// drawing thread's CPU time, by turns within every iteration; the song and
// hit sounds play into the null sink.
// - EditorFrame: a frame paused mid-chart after a seek (update, hit-sound
//   pass, the chart's drawing, recorded and dropped) against one bare
//   textured rectangle per note in the window ("per_rectangles").
// - EditorFullFrame: the whole frame less the input (Editor::update,
//   Editor::draw, the GUI pass over both panels) against that core frame and
//   the rectangles ("full_ms", "core_ms", "rectangles_ms").
// - OpenToFirstFrame: Score(path) with the song missing, the layout and the
//   first frame, against Score(path) alone ("relayout_ms": the layout).
#include "app/chart/Score.hpp"
#include "app/editor/ChartDrawing.hpp"
#include "app/editor/ChartPlacement.hpp"
#include "app/editor/Editor.hpp"
#include "app/editor/EditorAssets.hpp"
#include "app/editor/WidgetIds.hpp"
#include "bench/BusyChart.hpp"
#include "bench/ThreadClock.hpp"
#include "engine/assets/Overlay.hpp"
#include "engine/assets/SoundAsset.hpp"
#include "engine/audio/SoundPlatform.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/core/System.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/gui/ISorvantGUI.hpp"
#include "engine/startup/DefaultComponents.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "engine/window/Window.hpp"
#include "platform/audio/NullSink.hpp"
#include "platform/dialogs/ScriptedDialogs.hpp"
#include "platform/fonts/FontBackend.hpp"
#include "platform/gpu/RecordingBackend.hpp"
#include "platform/window/FakeClipboard.hpp"
#include "platform/window/ScriptedWindowBackend.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using E = sorv::SorvantEngine;

using sorv::bench::ThreadSeconds;

class EditorScene
{
public:
    EditorScene() : m_gpu(std::make_shared<sorv::platform::gpu::RecordingBackend>())
    {
        std::filesystem::current_path(sorv::FileSystem::TempFolder().narrow());
        sorv::ComponentBackends backends;
        backends.window = [] { return std::make_unique<sorv::platform::window::ScriptedWindowBackend>(); };
        backends.inputDevices = [] { return sorv::InputDevices{}; };
        backends.clipboard = [] { return std::make_unique<sorv::platform::window::FakeClipboard>(); };
        backends.graphics = [this] { return sorv::GraphicsPlatform{m_gpu, sorv::platform::gpu::NativeWindow{}}; };
        backends.dialogs = [this]() -> sorv::platform::dialogs::DialogBackend& { return m_dialogs; };
        backends.fonts = [] { return sorv::platform::fonts::MakeFreeTypeBackend(true); };
        // No sound device: the song and hit sounds play into the null sink.
        backends.sound = []
        {
            sorv::SoundPlatform platform = sorv::DefaultSoundPlatform();
            platform.openOutput = [](sorv::platform::audio::OutputWarning)
            { return std::make_shared<sorv::platform::audio::NullSink>(44100); };
            return platform;
        };
        sorv::ComponentFactories factories = sorv::DefaultComponents(backends);
        factories.set<sorv::ISorvantLogger>([] { return new bench::DiscardingLogger(); });
        m_engine = std::make_unique<E>(factories);
        // The whole engine on the scripted window, as the editor starts it,
        // so that the panels are real GUI windows.
        if (!E::GetLogger()->init() || !E::GetSystem()->init() || !engineFrame())
        {
            throw std::runtime_error("the engine did not start");
        }
        sorv::Window::Resize(1024, 768, true);
        if (!engineFrame())
        {
            throw std::runtime_error("the engine's frame failed");
        }
        // The silent song is loaded once per run, as the editor's start does.
        fumenta::RegisterEditorAssets();
        editor = std::make_unique<fumenta::Editor>();
        if (sorv::SoundAsset(fumenta::NoSongAsset).isEmpty())
        {
            throw std::runtime_error("the silent song did not load");
        }
        art.notes = sorv::Texture(u"/2000", sorv::TextureOption::Unmipped);
        art.font = sorv::Font(16, u"UmePlus P Gothic");

        // The chart file, in a folder of its own without its song.
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sorv-editor-bench";
        std::filesystem::create_directories(folder);
        chartPath = sorv::FromUTF8((folder / "chart.txt").string());
        sorv::Score chart = bench::BusyChart();
        if (!chart.save(chartPath))
        {
            throw std::runtime_error("the benchmark's chart file could not be written");
        }
        editor->score = chart;
        editor->loadSong();
        editor->relayout();
        const auto& notes = editor->layout.noteList;
        midChart = notes[notes.size() / 2]->time;
        if (!(editor->song.lengthSeconds() > midChart))
        {
            throw std::runtime_error("the silent song ends before the middle of the chart");
        }
        // Fonts and sprites are loaded by the first frames, not the measured
        // ones.
        frame({});
        fullFrame();
    }

    EditorScene(const EditorScene&) = delete;
    EditorScene& operator=(const EditorScene&) = delete;

    // The core's update with no input and the hit sounds, then the chart's
    // drawing.
    void frame(const fumenta::ChartView& view)
    {
        editor->editChart({}, view.client.y, view.songSeconds, u"120");
        editor->playHitSounds();
        editor->draw(art, view);
        E::GetRenderer2D()->reset();
    }

    // The editor's whole frame as its frame loop runs it, less the input:
    // its update (panel events, wheel, transport, shortcuts, mouse edit,
    // hit sounds) and its drawing with the registered assets, then the GUI
    // component's pass over the panels (update, records replayed into the
    // 2D renderer) as the system frame runs it. The overlay's text is
    // cleared, not drawn.
    void fullFrame()
    {
        sorv::OverlayClear();
        editor->update();
        editor->draw();
        sorv::ISorvantGUI& gui = *E::GetGUI();
        gui.updateAll();
        gui.drawAll();
        E::GetRenderer2D()->reset();
    }

    // One textured rectangle of the note sheet per note in the window.
    void anchor(std::size_t rectangles)
    {
        sorv::ISorvantRenderer2D& renderer = *E::GetRenderer2D();
        for (std::size_t i = 0; i < rectangles; ++i)
        {
            const float x = float(100 + (i % 5) * 70);
            const float y = float((i * 23) % 700);
            renderer.drawTexturedRect(art.notes, {x, y, x + 48, y + 48}, {0, 0, 0.1875f, 0.375f},
                                      sorv::Color(255, 255, 255, 255));
        }
        renderer.reset();
    }

    std::size_t notesInWindow(const fumenta::ChartView& view) const
    {
        const fumenta::ChartPlacement placement = fumenta::PlaceChart(
            editor->geometry, view.client.y, editor->scrollY(view.songSeconds), fumenta::ScrollRounding::Truncated);
        std::size_t count = 0;
        for (const auto& note : editor->layout.noteList)
        {
            const double y = note->pos.y + placement.chartToWindow();
            count += y >= 0 && y <= view.client.y;
        }
        return count;
    }

private:
    static bool engineFrame()
    {
        E::GetWindow()->processMessages(100);
        return sorv::System::Update();
    }

    std::shared_ptr<sorv::platform::gpu::RecordingBackend> m_gpu;
    sorv::platform::dialogs::ScriptedDialogs m_dialogs;
    std::unique_ptr<E> m_engine;

public:
    // Built once the engine runs: its panels are GUI windows of the engine.
    std::unique_ptr<fumenta::Editor> editor;
    fumenta::ChartArt art;
    sorv::String chartPath;
    double midChart = 0.0;
};

EditorScene& Scene()
{
    static EditorScene scene;
    return scene;
}

// Runs the sides one after another in every iteration, each timed by the
// thread's CPU time, and answers their sums; the first side is the
// iteration's time.
template <std::size_t N>
std::array<double, N> TimeByTurns(benchmark::State& state, const std::array<std::function<void()>, N>& sides)
{
    std::array<double, N> sums{};
    for (auto _ : state)
    {
        double start = ThreadSeconds();
        double first = 0;
        for (std::size_t k = 0; k < N; ++k)
        {
            sides[k]();
            const double end = ThreadSeconds();
            sums[k] += end - start;
            first = k == 0 ? end - start : first;
            start = end;
        }
        state.SetIterationTime(first);
    }
    return sums;
}

// The view of the first three arguments (zoom x 10, division index,
// details on), with the song paused mid-chart after a seek: the notes
// before it are played. The tool panel's switch follows.
fumenta::ChartView PausedView(EditorScene& scene, const benchmark::State& state)
{
    fumenta::Editor& editor = *scene.editor;
    editor.zoom = double(state.range(0)) / 10;
    editor.divisionIndex = int(state.range(1));
    editor.relayout();
    fumenta::ChartView view;
    view.songSeconds = scene.midChart;
    view.showInfo = state.range(2) != 0;
    editor.mainPanel.getToggleSwitch(fumenta::WidgetId::ShowInfo).widget->on = view.showInfo;
    editor.song.setPositionSeconds(view.songSeconds);
    editor.markPlayedBefore(view.songSeconds);
    return view;
}

// Arguments: zoom x 10, division index, details on, everything drawn.
void EditorFrame(benchmark::State& state)
{
    EditorScene& scene = Scene();
    fumenta::ChartView view = PausedView(scene, state);
    view.cull = state.range(3) == 0;
    const std::size_t visible = scene.notesInWindow(view);
    scene.frame(view);
    const auto [frames, rectangles] =
        TimeByTurns<2>(state, {[&] { scene.frame(view); }, [&] { scene.anchor(visible); }});
    state.counters["notes_in_window"] = double(visible);
    state.counters["per_rectangles"] = rectangles > 0 ? frames / rectangles : 0;
    state.counters["frame_ms"] = benchmark::Counter(frames * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(EditorFrame)
    ->Args({10, 1, 0, 0})
    ->Args({2, 4, 1, 0})
    ->Args({10, 1, 0, 1})
    ->ArgNames({"zoom10", "division", "info", "all"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The whole frame, the core frame and the rectangles by turns in every
// iteration. Arguments: zoom x 10, division index, details on.
void EditorFullFrame(benchmark::State& state)
{
    EditorScene& scene = Scene();
    const fumenta::ChartView view = PausedView(scene, state);
    const std::size_t visible = scene.notesInWindow(view);
    scene.fullFrame();
    const auto [full, core, rectangles] =
        TimeByTurns<3>(state, {[&] { scene.fullFrame(); }, [&] { scene.frame(view); }, [&] { scene.anchor(visible); }});
    state.counters["notes_in_window"] = double(visible);
    state.counters["full_ms"] = benchmark::Counter(full * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["core_ms"] = benchmark::Counter(core * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["rectangles_ms"] = benchmark::Counter(rectangles * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["full_per_core"] = core > 0 ? full / core : 0;
}
BENCHMARK(EditorFullFrame)
    ->Args({10, 1, 0})
    ->Args({2, 4, 1})
    ->ArgNames({"zoom10", "division", "info"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void OpenToFirstFrame(benchmark::State& state)
{
    EditorScene& scene = Scene();
    scene.editor->zoom = 1.0;
    scene.editor->divisionIndex = 1;
    const fumenta::ChartView view;
    double opened = 0;
    double loadedAlone = 0;
    double laidOut = 0;
    for (auto _ : state)
    {
        double start = ThreadSeconds();
        {
            const sorv::Score alone(scene.chartPath);
            benchmark::DoNotOptimize(alone.measures.data());
            loadedAlone += ThreadSeconds() - start;
        }
        // The chart before goes outside the timing.
        scene.editor->score = sorv::Score();
        scene.editor->relayout();

        start = ThreadSeconds();
        const sorv::Score loaded(scene.chartPath);
        scene.editor->score = loaded;
        // The song is missing: the silent one, rewound.
        scene.editor->loadSong();
        const double layoutStart = ThreadSeconds();
        scene.editor->relayout();
        scene.editor->modified = false;
        laidOut += ThreadSeconds() - layoutStart;
        scene.frame(view);
        const double end = ThreadSeconds();
        opened += end - start;
        state.SetIterationTime(end - start);
    }
    state.counters["per_load_alone"] = loadedAlone > 0 ? opened / loadedAlone : 0;
    state.counters["relayout_ms"] = benchmark::Counter(laidOut * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["load_alone_ms"] = benchmark::Counter(loadedAlone * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(OpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
