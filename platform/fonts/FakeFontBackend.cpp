/*
 * Serves fonts from a state object that the test fills in and reads back. FakeFontBackend logs
 * each registration and request there, and createFace scales the state's design numbers into a
 * FakeFace. That face draws glyphs from coverage bytes, either chosen in the state or made up by
 * DefaultGlyph, and counts the queries it gets. Back end and faces hold the same state, so glyphs
 * changed later show up in faces already made, while their metrics stay as first computed.
 */
#include "platform/fonts/FakeFontBackend.hpp"

#include "platform/fonts/GlyphRows.hpp"

#include <algorithm>

namespace sorv::platform::fonts {

namespace {

class FakeFace final : public FontFace
{
public:
    FakeFace(std::shared_ptr<FakeFontState> state, std::int32_t cellHeight, const TextMetrics& metrics, bool aliased)
        : m_state(std::move(state)), m_cellHeight(cellHeight), m_metrics(metrics), m_aliased(aliased)
    {
    }

    const TextMetrics& metrics() const override { return m_metrics; }

    std::uint32_t glyph(char16_t ch, std::int32_t format, GlyphMetrics& metrics, std::uint32_t bufferSize,
                        std::uint8_t* buffer) override
    {
        // Counted before any check, so queries that end in GlyphError are included.
        ++(buffer ? m_state->renders : m_state->metricQueries);
        metrics = {};
        // Bitmap is let through by name; any other format needs a non-zero level count.
        if (m_state->brokenGlyphs.contains(ch) || (format != GlyphFormat::Bitmap && GlyphLevels(format) == 0))
        {
            return GlyphError;
        }
        const FakeGlyph glyph = find(ch);
        metrics = glyph.metrics;
        // The metrics are already filled in, so a blank glyph still reports its advance.
        if (glyph.coverage.empty())
        {
            return 0;
        }
        const std::uint32_t pitch = GlyphPitch(format, metrics.blackBoxX);
        const std::uint32_t size = pitch * metrics.blackBoxY;
        if (!buffer)
        {
            return size;
        }
        // Nothing is written to a buffer that is too small, though the metrics have been set.
        if (bufferSize < size)
        {
            return GlyphError;
        }
        std::vector<std::uint8_t> row(metrics.blackBoxX);
        for (std::uint32_t y = 0; y < metrics.blackBoxY; ++y)
        {
            for (std::uint32_t x = 0; x < metrics.blackBoxX; ++x)
            {
                const std::uint8_t v = glyph.coverage[y * metrics.blackBoxX + x];
                // One-bit faces keep no grey: coverage from 128 up becomes full and the rest
                // becomes none, whatever the format.
                row[x] = m_aliased ? (v >= 128 ? 255 : 0) : v;
            }
            WriteGlyphRow(format, row.data(), metrics.blackBoxX, buffer + std::size_t(y) * pitch);
        }
        return size;
    }

    // Marks each pixel by comparing it with its square neighbourhood. For a solid box 6 wide and a
    // pen of 4, shift and reach are both 2: the box covers columns 2 to 7, and in a row far from
    // its top and bottom columns 0 to 3 and 6 to 9 are stroke, 4 and 5 fill. Characters in
    // brokenGlyphs are not refused here.
    bool renderOutlined(char16_t ch, std::int32_t penWidth, std::int32_t width, std::int32_t height,
                        OutlineMark* marks) override
    {
        ++m_state->outlinedRenders;
        const FakeGlyph glyph = find(ch);
        if (glyph.coverage.empty() || width <= 0 || height <= 0)
        {
            return false;
        }
        const std::int32_t shift = penWidth / 2;
        const auto inside = [&](std::int32_t x, std::int32_t y)
        {
            const std::int32_t gx = x - shift;
            const std::int32_t gy = y - shift;
            // The range tests must come before the lookup, since neighbours may lie outside the
            // box and give negative indices.
            return gx >= 0 && gy >= 0 && gx < std::int32_t(glyph.metrics.blackBoxX) &&
                   gy < std::int32_t(glyph.metrics.blackBoxY) &&
                   glyph.coverage[std::size_t(gy) * glyph.metrics.blackBoxX + std::size_t(gx)] >= 128;
        };
        // The pen covers every pixel within its half width of an edge.
        const std::int32_t reach = std::max(1, penWidth / 2);
        // The reach is at least 1, so pen widths 0 and 1 still mark the pixels on both sides of an
        // edge.
        for (std::int32_t y = 0; y < height; ++y)
        {
            for (std::int32_t x = 0; x < width; ++x)
            {
                const bool in = inside(x, y);
                bool edge = false;
                for (std::int32_t dy = -reach; dy <= reach && !edge; ++dy)
                {
                    for (std::int32_t dx = -reach; dx <= reach && !edge; ++dx)
                    {
                        edge = inside(x + dx, y + dy) != in;
                    }
                }
                // Stroke wins over fill, so a shape narrower than the pen may have no fill left.
                marks[std::size_t(y) * std::size_t(width) + std::size_t(x)] = edge ? OutlineMark::Stroke
                                                                              : in ? OutlineMark::Fill
                                                                                   : OutlineMark::Background;
            }
        }
        return true;
    }

private:
    // A glyph set in the state is used as it is at any cell height; only the default one scales.
    FakeGlyph find(char16_t ch) const
    {
        const auto found = m_state->glyphs.find(ch);
        return found != m_state->glyphs.end() ? found->second : FakeFontState::DefaultGlyph(ch, m_cellHeight);
    }

    std::shared_ptr<FakeFontState> m_state;
    std::int32_t m_cellHeight;
    TextMetrics m_metrics;
    bool m_aliased;
};

} // namespace

FakeGlyph FakeFontState::Box(std::uint32_t w, std::uint32_t h, std::int32_t originX, std::int32_t originY,
                             std::int16_t advance, std::uint8_t coverage)
{
    FakeGlyph glyph;
    glyph.metrics = {w, h, originX, originY, advance, 0};
    glyph.coverage.assign(std::size_t(w) * h, coverage);
    return glyph;
}

FakeGlyph FakeFontState::Blank(std::int16_t advance)
{
    FakeGlyph glyph;
    glyph.metrics.cellIncX = advance;
    return glyph;
}

// At cell height 16 this gives a 4 x 4 box standing on the baseline, one pixel right of the pen,
// with an advance of 6; a space advances 4. Below height 4 the box keeps a side of 1.
FakeGlyph FakeFontState::DefaultGlyph(char16_t ch, std::int32_t cellHeight)
{
    if (ch == u' ')
    {
        return Blank(std::int16_t(cellHeight / 4));
    }
    const std::uint32_t side = std::uint32_t(std::max(1, cellHeight / 4));
    return Box(side, side, 1, std::int32_t(side), std::int16_t(side + 2));
}

// The path and aliases are recorded even when the file is then refused.
bool FakeFontBackend::addFontFile(const std::string& path, const std::vector<std::string>& aliases)
{
    m_state->files.push_back(path);
    m_state->fileAliases.push_back(aliases);
    return !m_state->refuseFiles;
}

bool FakeFontBackend::addFontMemory(std::vector<std::uint8_t> bytes, const std::vector<std::string>&)
{
    m_state->memoryFonts.push_back(std::move(bytes));
    return !m_state->refuseMemory;
}

FaceMade FakeFontBackend::createFace(const FaceRequest& request)
{
    m_state->requests.push_back(request);
    FaceMade made;
    // The family is matched exactly, including case, and the request has been logged by now.
    if (m_state->refusedFamilies.contains(request.family))
    {
        return made;
    }
    const CellScale cell = ScaleToCell(m_state->units, request.cellHeight, request.bold, request.italic);
    if (cell.pixelsPerUnit <= 0.0)
    {
        return made;
    }
    made.face = std::make_unique<FakeFace>(m_state, request.cellHeight, cell.metrics, request.aliased);
    made.family = request.family;
    return made;
}

} // namespace sorv::platform::fonts
