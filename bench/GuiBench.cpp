// One GUI window of 200 widgets (buttons, texts, text fields, sliders,
// switches and lines) with 20 typed lookups a frame, as the editor polls its
// panels, in one run by turns:
// - GuiUpdateAndRecord: the GUI pass's own work (every widget's update, the
//   frame's draw list recorded, the 20 lookups), the thread's CPU time;
// - DrawListReplay: the anchor, the same draw list replayed straight into
//   the 2D renderer and dropped with reset().
#include "engine/core/FileSystem.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/gui/GUI.hpp"
#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/GUIHorizontalLine.hpp"
#include "engine/gui/ISorvantGUI.hpp"
#include "engine/startup/DefaultComponents.hpp"

#include "bench/BenchEngine.hpp"
#include "bench/ThreadClock.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

using E = sorv::SorvantEngine;
constexpr int Widgets = 200;
// Widget i has kind i % 6, so the widget of kind k in round r is number r * 6 + k. With 200
// widgets, kinds 0 and 1 occur 34 times and the others 33 times.
constexpr int Kinds = 6;

using sorv::bench::ThreadSeconds;

// The name is built anew on each call, so the lookups in frame include the cost of formatting it,
// as well as the search.
sorv::String NameOf(int i)
{
    return sorv::FormatWith(u"widget-{}", i);
}

// Owns the engine and the one window measured. If the engine does not start, the constructor
// returns early and gui stays empty, so callers must check error() before anything else, as
// TimeFrames does.
class GuiScene
{
public:
    GuiScene()
    {
        m_engine = sorv::bench::StartEngine(m_error);
        if (!m_engine)
        {
            return;
        }
        sorv::GUIAppearance appearance;
        appearance.hasTitle = true;
        // The member was default constructed before the engine existed; the real window replaces
        // it only now that the engine runs.
        gui = sorv::GUI(appearance);
        gui.setTitle(u"ツール");
        const sorv::WidgetAppearance widget;
        for (int i = 0; i < Widgets; ++i)
        {
            const sorv::String name = NameOf(i);
            switch (i % Kinds)
            {
            case 0:
                gui.add(name, sorv::GUIButton::make(sorv::FormatWith(u"保存 {}", i), widget));
                break;
            case 1:
                gui.add(name, sorv::GUIText::make(sorv::FormatWith(u"BPM {}.5", 120 + i), widget));
                break;
            case 2:
            {
                auto field = sorv::GUITextField::make(6, widget);
                field->text = sorv::FormatWith(u"{}", i * 7);
                gui.add(name, field);
                break;
            }
            case 3:
                // The remainder keeps the start value inside the slider's range: widget 105 starts
                // at 5.
                gui.add(name, sorv::GUISlider::make(0.0, 100.0, i % 100, widget));
                break;
            case 4:
                gui.add(name, sorv::GUIToggleSwitch::make(u"オフ", u"オン", widget));
                break;
            default:
                gui.add(name, sorv::GUIHorizontalLine::make(widget));
                break;
            }
        }
        // A first frame caches every glyph.
        frame();
        // The same pair of calls that DrawListReplay times; reset drops what the replay handed to
        // the renderer, so the setup leaves nothing behind.
        E::GetGUI()->drawList().replay();
        E::GetRenderer2D()->reset();
    }

    const char* error() const { return m_error; }

    // The update pass, the draw list and the editor's polling.
    void frame()
    {
        sorv::ISorvantGUI& guis = *E::GetGUI();
        // The widgets are updated before the list is recorded, so the list shows their state in
        // this frame.
        guis.updateAll();
        guis.recordAll();
        // Four rounds of five typed lookups make the 20; the lines are left out. The last round
        // asks for widget-18 to widget-22, so all the names exist.
        for (int i = 0; i < 4; ++i)
        {
            benchmark::DoNotOptimize(gui.getButton(NameOf(i * Kinds)).wasClicked());
            benchmark::DoNotOptimize(gui.getText(NameOf(i * Kinds + 1)).text.size());
            benchmark::DoNotOptimize(gui.getTextField(NameOf(i * Kinds + 2)).text().size());
            benchmark::DoNotOptimize(gui.getSlider(NameOf(i * Kinds + 3)).value());
            benchmark::DoNotOptimize(gui.getToggleSwitch(NameOf(i * Kinds + 4)).isOn());
        }
    }

    sorv::GUI gui;

private:
    std::unique_ptr<E> m_engine;
    const char* m_error = nullptr;
};

// Built on first use and shared by both benchmarks, so the engine starts once and outside the
// timed part.
GuiScene& Scene()
{
    static GuiScene scene;
    return scene;
}

// Runs one frame per iteration and reports its time by hand. SetIterationTime counts only for
// benchmarks registered with UseManualTime, so both registrations need it.
template <class Frame> void TimeFrames(benchmark::State& state, Frame&& frame)
{
    GuiScene& scene = Scene();
    if (scene.error())
    {
        state.SkipWithError(scene.error());
        return;
    }
    for (auto _ : state)
    {
        // The thread's own CPU clock leaves out waiting and the work of other threads.
        const double start = ThreadSeconds();
        frame(scene);
        state.SetIterationTime(ThreadSeconds() - start);
    }
    // The length of the list as it stands after the loop; equal numbers show that both benchmarks
    // handled lists of the same length.
    state.counters["records"] = double(E::GetGUI()->drawList().records().size());
}

void GuiUpdateAndRecord(benchmark::State& state)
{
    TimeFrames(state, [](GuiScene& scene) { scene.frame(); });
}
BENCHMARK(GuiUpdateAndRecord)->UseManualTime()->Unit(benchmark::kMillisecond);

// Nothing is recorded between the iterations: each one replays the list left by the last call of
// GuiScene::frame, which the constructor makes at least once.
void DrawListReplay(benchmark::State& state)
{
    TimeFrames(state,
               [](GuiScene&)
               {
                   E::GetGUI()->drawList().replay();
                   E::GetRenderer2D()->reset();
               });
}
BENCHMARK(DrawListReplay)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
