// Font bytes of any kind: registered from memory, then a face made from
// them at two cell heights, its metrics, every glyph format with and
// without a buffer, and the outlined rendering, as the font component
// asks for them.
#include "platform/fonts/FontBackend.hpp"
#include "platform/fonts/GlyphRows.hpp"

#include <cstdlib>
#include <vector>

namespace fonts = sorv::platform::fonts;

namespace {

// Latin letters, a digit, kana and kanji stand beside the awkward cases: a space, a tab, half a
// surrogate pair and U+FFFF, which is no character.
constexpr char16_t Probes[] = {u'A', u'g', u' ', u'\x00C5', u'\x8B5C', u'\x3042', u'\xD83D', u'\xFFFF', u'\t', u'0'};
constexpr std::int32_t Formats[] = {fonts::GlyphFormat::Bitmap, fonts::GlyphFormat::Gray2, fonts::GlyphFormat::Gray4,
                                    fonts::GlyphFormat::Gray8, 3};

// Asks for each glyph twice, first without a buffer for its size and metrics and then with one of
// that size, and aborts when the two answers disagree.
void Probe(fonts::FontFace& face)
{
    const fonts::TextMetrics& metrics = face.metrics();
    if (metrics.tmAscent + metrics.tmDescent != metrics.tmHeight)
    {
        std::abort();
    }
    std::vector<std::uint8_t> buffer;
    std::vector<fonts::OutlineMark> marks;
    for (const char16_t ch : Probes)
    {
        for (const std::int32_t format : Formats)
        {
            fonts::GlyphMetrics measured;
            const std::uint32_t size = face.glyph(ch, format, measured, 0, nullptr);
            if (size == fonts::GlyphError || size == 0)
            {
                continue;
            }
            // The size has to be whole rows at the format's pitch, since callers walk the buffer
            // row by row.
            if (size != fonts::GlyphPitch(format, measured.blackBoxX) * measured.blackBoxY)
            {
                std::abort();
            }
            // The fill is 205, so a byte the renderer leaves unwritten fails the check below
            // wherever the format's top level is lower.
            buffer.assign(size, 0xCD);
            fonts::GlyphMetrics rendered;
            if (face.glyph(ch, format, rendered, size, buffer.data()) != size ||
                rendered.blackBoxX != measured.blackBoxX || rendered.cellIncX != measured.cellIncX)
            {
                std::abort();
            }
            // A format with 0 levels skips the loop, and its bytes are not compared.
            const std::int32_t levels = std::int32_t(fonts::GlyphLevels(format));
            for (std::size_t i = 0; levels && i < buffer.size(); ++i)
            {
                if (buffer[i] > levels)
                {
                    std::abort();
                }
            }
        }
        fonts::GlyphMetrics box;
        // The bound keeps the canvas small: a side of 511 with pen 4 gives 516, so at most 516 *
        // 516 marks.
        if (face.glyph(ch, fonts::GlyphFormat::Gray8, box, 0, nullptr) > 0 && box.blackBoxX < 512 &&
            box.blackBoxY < 512)
        {
            for (const std::int32_t pen : {0, 4})
            {
                // Adds the pen's width and rounds up to a multiple of 4: a box of 10 with pen 4
                // gives 17 & ~3 = 16.
                const std::int32_t w = (std::int32_t(box.blackBoxX) + pen + 3) & ~3;
                const std::int32_t h = (std::int32_t(box.blackBoxY) + pen + 3) & ~3;
                marks.assign(std::size_t(w) * std::size_t(h), fonts::OutlineMark::Background);
                // A glyph without an outline draws nothing, which is no fault.
                static_cast<void>(face.renderOutlined(ch, pen, w, h, marks.data()));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A new backend for each input keeps the fonts of one input from reaching the next.
    const auto backend = fonts::MakeFreeTypeBackend(true);
    if (!backend->addFontMemory(std::vector<std::uint8_t>(data, data + size), {}))
    {
        return 0;
    }
    for (const std::int32_t cell : {2, 48})
    {
        for (const bool aliased : {false, true})
        {
            fonts::FaceMade made = backend->createFace({"Any family", cell, aliased, !aliased, aliased});
            // Bytes that registered may still give no face, which is accepted.
            if (made.face)
            {
                Probe(*made.face);
            }
        }
    }
    return 0;
}
