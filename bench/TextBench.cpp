// Text drawing per frame, 10,000 cached glyphs of the editor's texts (half
// in UmePlus P Gothic 16, half in M+ 1p medium 11), against the 2D
// renderer's own textured rectangles of the same cells, in one run:
// - FontDrawCached: Font::draw of the texts, recording only, timed as the
//   drawing thread's CPU time; TexturedRectsSameCells is its anchor;
// - FontDrawUncached (a new font's first draw of the UmePlus half) and
//   TTFRenderWrapped (SDL2_ttf wrapping that half into a surface): context.
#include "engine/core/FileSystem.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/ISorvantLogger.hpp"
#include "engine/core/ISorvantSystem.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/startup/DefaultComponents.hpp"
#include "engine/text/BuiltinFonts.hpp"
#include "engine/text/Font.hpp"
#include "engine/text/ISorvantFont.hpp"

#include "bench/BenchEngine.hpp"
#include "bench/ThreadClock.hpp"
#include <SDL2/SDL_ttf.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using E = sorv::SorvantEngine;
// An upper limit rather than an exact count: each font fills its half with whole lines, so a frame
// holds at most 10,000 glyphs, and the results divide by the number really placed.
constexpr int GlyphsPerFrame = 10000;
const sorv::Color White{255, 255, 255, 255};

using sorv::bench::ThreadSeconds;

// Lines as the editor shows them: measure numbers, lane and channel labels,
// tempo marks, panel captions and its messages.
sorv::String EditorLine(int i)
{
    // The closing newline puts each line on its own row once they are joined. For i = 61 the
    // fields become "#061", "BPM 121.5", lane 2, ch 5 and "Offset 427ms", so the digits change
    // from line to line while the wording stays the same.
    return sorv::FormatWith(u"#{:03} BPM {}.5 レーン {} ch {} 譜面が変更されています Offset {}ms\n", i % 1000,
                            120 + i % 60, i % 5 + 1, i % 8, i * 7);
}

// One glyph cell with its lookups already done, so that drawing it times the renderer alone and
// not the font.
struct Placed
{
    sorv::Texture texture;
    sorv::RectEdges rect;
    sorv::RectEdges uv;
};

// Holds the engine with the fonts, texts and cells that the benchmarks share. When the engine does
// not start, construction stops early, so callers must see a null error() before they use anything
// else.
class TextScene
{
public:
    TextScene()
    {
        m_engine = sorv::bench::StartEngine(m_error);
        if (!m_engine)
        {
            return;
        }
        gothic = sorv::Font(16, u"UmePlus P Gothic");
        medium = sorv::Font(11, u"M+ 1p medium");
        // Each half of the frame: lines until 5,000 glyphs with pixels.
        for (sorv::String* text : {&gothicText, &mediumText})
        {
            const sorv::Font& font = text == &gothicText ? gothic : medium;
            int glyphs = 0;
            // A line that would pass 5,000 is left out whole and ends the half. With 4,990 glyphs
            // placed and 40 in the next line, the half stays at 4,990.
            for (int line = 0; glyphs < GlyphsPerFrame / 2; ++line)
            {
                const sorv::String next = EditorLine(line);
                int inLine = 0;
                // Counting by callback follows the font's own layout; the string's length would
                // also count characters that draw nothing, such as the newline.
                E::GetFont()->drawWithGlyphCallback(font.id(), next, {0, 0}, [&](sorv::GlyphDrawState&) { ++inLine; },
                                                    {});
                if (glyphs + inLine > GlyphsPerFrame / 2)
                {
                    break;
                }
                glyphs += inLine;
                *text += next;
            }
            m_glyphs += glyphs;
        }
        // The cells can be collected only once both texts are complete. The reset after it drops
        // whatever this setup recorded, so the first timed frame does not carry it.
        collectCells();
        E::GetRenderer2D()->reset();
    }

    const char* error() const { return m_error; }
    int glyphs() const { return m_glyphs; }

    void drawText()
    {
        // The origins 0 and 400 must stay equal to those in collectCells(), or the two benchmarks
        // would no longer cover the same places.
        gothic.draw(gothicText, {0, 0}, White);
        medium.draw(mediumText, {0, 400}, White);
    }
    void drawCells()
    {
        sorv::ISorvantRenderer2D& renderer = *E::GetRenderer2D();
        // The cells lie in drawing order, the gothic half before the medium one, so textures
        // change in the same sequence as in the text.
        for (const Placed& cell : m_cells)
        {
            renderer.drawTexturedRect(cell.texture, cell.rect, cell.uv, White);
        }
    }

    sorv::Font gothic;
    sorv::Font medium;
    sorv::String gothicText;
    sorv::String mediumText;

private:
    // The cells each glyph of the frame is drawn from, and where.
    void collectCells()
    {
        for (const auto& [font, text, y] :
             {std::tuple{&gothic, &gothicText, 0.0}, std::tuple{&medium, &mediumText, 400.0}})
        {
            // The capture "font = font" copies the pointer, because C++17 does not let a lambda
            // capture a structured binding by name alone.
            E::GetFont()->drawWithGlyphCallback(
                font->id(), *text, {0, y},
                [&, font = font](sorv::GlyphDrawState& state)
                {
                    // The slice gives the cell's size and the state its upper left corner: a 10 x
                    // 16 cell at (30, 400) gets the edges 30, 400, 40 and 416.
                    const sorv::TextureSlice slice = E::GetFont()->glyphSlice(font->id(), state.character);
                    const float x = float(state.position.x);
                    const float top = float(state.position.y);
                    m_cells.push_back({slice.texture,
                                       {x, top, x + float(slice.width), top + float(slice.height)},
                                       {slice.uvLeft, slice.uvTop, slice.uvRight, slice.uvBottom}});
                },
                {});
        }
    }

    std::unique_ptr<E> m_engine;
    std::vector<Placed> m_cells;
    int m_glyphs = 0;
    const char* m_error = nullptr;
};

// Built on the first call by whichever benchmark runs first. Each of them calls it ahead of its
// timed loop, so the setup never enters a result.
TextScene& Scene()
{
    static TextScene scene;
    return scene;
}

// The time goes in by hand, so a benchmark that uses this must be registered with UseManualTime().
template <class Frame> void TimeFrames(benchmark::State& state, Frame&& frame)
{
    for (auto _ : state)
    {
        const double start = ThreadSeconds();
        frame();
        state.SetIterationTime(ThreadSeconds() - start);
    }
}

// Times frames that record the scene's glyphs one way, dropped by reset(),
// and reports the time per glyph.
template <class Draw> void TimeGlyphFrames(benchmark::State& state, Draw&& draw)
{
    TextScene& scene = Scene();
    if (scene.error())
    {
        state.SkipWithError(scene.error());
        return;
    }
    sorv::ISorvantRenderer2D& renderer = *E::GetRenderer2D();
    TimeFrames(state,
               [&]
               {
                   draw(scene);
                   // Resetting inside the timed frame keeps the recording from growing over the
                   // iterations, and costs both sides alike.
                   renderer.reset();
               });
    state.counters["glyphs"] = scene.glyphs();
    // The rate is glyphs x 1e-9 per second of frame time, and kInvert turns it over into
    // nanoseconds per glyph. For 10,000 glyphs in 1 ms: 1e-5 / 1e-3 = 0.01, inverted 100 ns.
    state.counters["ns_per_glyph"] = benchmark::Counter(
        double(scene.glyphs()) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FontDrawCached(benchmark::State& state)
{
    TimeGlyphFrames(state, [](TextScene& scene) { scene.drawText(); });
}
BENCHMARK(FontDrawCached)->UseManualTime()->Unit(benchmark::kMillisecond);

void TexturedRectsSameCells(benchmark::State& state)
{
    TimeGlyphFrames(state, [](TextScene& scene) { scene.drawCells(); });
}
BENCHMARK(TexturedRectsSameCells)->UseManualTime()->Unit(benchmark::kMillisecond);

void FontDrawUncached(benchmark::State& state)
{
    TextScene& scene = Scene();
    if (scene.error())
    {
        state.SkipWithError(scene.error());
        return;
    }
    sorv::ISorvantRenderer2D& renderer = *E::GetRenderer2D();
    TimeFrames(state,
               [&]
               {
                   // A new Font in each frame is what makes the draw a first one; its construction
                   // and destruction are timed too.
                   const sorv::Font fresh(16, u"UmePlus P Gothic");
                   fresh.draw(scene.gothicText, {0, 0}, White);
                   renderer.reset();
               });
}
BENCHMARK(FontDrawUncached)->UseManualTime()->Unit(benchmark::kMillisecond);

void TTFRenderWrapped(benchmark::State& state)
{
    TextScene& scene = Scene();
    // TTF_Init() runs only when the scene is there. The message is fixed because error() is null
    // when SDL2_ttf is what failed.
    if (scene.error() || TTF_Init() != 0)
    {
        state.SkipWithError("no scene or no SDL2_ttf");
        return;
    }
    const std::string path = sorv::ToUTF8(sorv::BuiltinFontPath(0));
    TTF_Font* font = TTF_OpenFont(path.c_str(), 32);
    if (!font)
    {
        state.SkipWithError("SDL2_ttf cannot open the font");
        return;
    }
    const std::string text = sorv::ToUTF8(scene.gothicText);
    TimeFrames(state,
               [&]
               {
                   // The whole text becomes one surface, wrapped at 4096 pixels and at its
                   // newlines. Freeing it belongs to the measured time.
                   SDL_Surface* surface =
                       TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 4096);
                   benchmark::DoNotOptimize(surface);
                   SDL_FreeSurface(surface);
               });
    TTF_CloseFont(font);
    TTF_Quit();
}
BENCHMARK(TTFRenderWrapped)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
