#pragma once
// A font back end for tests: one face whose metrics follow the cell rule
// from chosen design numbers and whose glyphs are chosen per character. It
// records what it is asked and can refuse families, files and glyphs. The
// test keeps the state; the back end made from it shares it.

#include "platform/fonts/CellRule.hpp"
#include "platform/fonts/FontBackend.hpp"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sorv::platform::fonts {

struct FakeGlyph
{
    GlyphMetrics metrics;
    // blackBoxX x blackBoxY coverage bytes (0..255), row after row; empty
    // for a glyph without pixels.
    std::vector<std::uint8_t> coverage;
};

struct FakeFontState
{
    FaceUnits units{1000, 800, 200, 500, 1000};
    // Glyphs by character; any other printable character gets DefaultGlyph.
    std::map<char16_t, FakeGlyph> glyphs;
    // Families that resolve to nothing (a request for them fails).
    std::set<std::string> refusedFamilies;
    bool refuseFiles = false;
    bool refuseMemory = false;
    // Characters whose glyph query answers GlyphError.
    std::set<char16_t> brokenGlyphs;

    std::vector<FaceRequest> requests;
    std::vector<std::string> files;
    std::vector<std::vector<std::string>> fileAliases;
    std::vector<std::vector<std::uint8_t>> memoryFonts;
    // Glyph queries: with a buffer (renders) and without.
    int renders = 0;
    int metricQueries = 0;
    int outlinedRenders = 0;

    // A filled box of w x h whose top-left corner is (originX, originY) from
    // the pen (y up), advancing by advance.
    static FakeGlyph Box(std::uint32_t w, std::uint32_t h, std::int32_t originX, std::int32_t originY,
                         std::int16_t advance, std::uint8_t coverage = 255);
    // A glyph without pixels.
    static FakeGlyph Blank(std::int16_t advance);
    // The glyph of a printable character not in `glyphs`, for a cell height.
    static FakeGlyph DefaultGlyph(char16_t ch, std::int32_t cellHeight);
};

class FakeFontBackend final : public FontBackend
{
public:
    explicit FakeFontBackend(std::shared_ptr<FakeFontState> state) : m_state(std::move(state)) {}

    [[nodiscard]] bool addFontFile(const std::string& path, const std::vector<std::string>& aliases) override;
    [[nodiscard]] bool addFontMemory(std::vector<std::uint8_t> bytes, const std::vector<std::string>& aliases) override;
    FaceMade createFace(const FaceRequest& request) override;

private:
    std::shared_ptr<FakeFontState> m_state;
};

} // namespace sorv::platform::fonts
