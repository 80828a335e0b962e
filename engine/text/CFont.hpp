#pragma once
// The font component on a font back end (FreeType and fontconfig in the
// program, a fake face in tests), made by init and used on the application
// thread from then on.

#include "engine/core/HandleManager.hpp"
#include "engine/text/FontData.hpp"
#include "engine/text/ISorvantFont.hpp"

#include <functional>
#include <memory>
#include <set>
#include <unordered_set>
#include <vector>

namespace sorv {

class CFont : public ISorvantFont
{
public:
    using BackendFactory = std::function<std::unique_ptr<platform::fonts::FontBackend>()>;

    explicit CFont(BackendFactory makeBackend);
    ~CFont() override;

    [[nodiscard]] bool init() override;
    [[nodiscard]] bool registerFontFromReader(IReader& reader) override;
    [[nodiscard]] bool registerFontFile(const FilePath& path) override;
    uint32 create(const String& family, int32 size, int32 variant) override;
    void release(uint32 id) override;
    String familyName(uint32 id) override;
    int32 size(uint32 id) override;
    int32 variant(uint32 id) override;
    TextMetrics textMetrics(uint32 id) override;
    FontOutline getOutline(uint32 id) override;
    void setOutline(uint32 id, const FontOutline& outline) override;
    Rect blendTextIntoImage(uint32 id, Image& image, const String& text, const Point& pos,
                            const TextDrawOptions& options) override;
    Rect writeTextIntoImage(uint32 id, Image& image, const String& text, const Point& pos,
                            const TextDrawOptions& options) override;
    Rect region(uint32 id, const String& text, double lineSpacing) override;
    RectF draw(uint32 id, const String& text, const Vec2& pos, const TextDrawOptions& options) override;
    void drawWithGlyphCallback(uint32 id, const String& text, const Vec2& pos, const GlyphCallback& callback,
                               const TextDrawOptions& options) override;
    TextureSlice glyphSlice(uint32 id, char16_t ch) override;
    int32 fitCount(uint32 id, const String& text, double maxWidth) override;

private:
    // Registers the file under the aliases too.
    [[nodiscard]] bool registerFile(const FilePath& path, const std::vector<std::string>& aliases);
    // Installs and registers built-in entry i; from memory when its file
    // cannot be written.
    void installBuiltin(std::size_t index);
    std::shared_ptr<FontData> font(uint32 id) const;
    std::shared_ptr<FontData> makeFont(const String& family, int32 size, int32 variant);

    Rect textIntoImage(uint32 id, Image& image, const String& text, const Point& pos, const TextDrawOptions& options,
                       bool blend);
    // Glyph caching into the atlas; false when a unit could not be cached.
    bool cacheGlyphs(FontData& font, const String& text);
    bool cacheOutlinedGlyphs(FontData& font, const String& text);
    // The font's first atlas, zeroed, when it has none.
    void ensureAtlas(FontData& font);
    // A taller atlas, or a fresh one of the same height when it is at the
    // limit; every glyph entry goes.
    void growAtlas(FontData& font);
    // Where a cell of w x h goes in the atlas: false when the atlas is full.
    [[nodiscard]] bool placeCell(FontData& font, int32 w, int32 h, int32 topFromRow, Point& cell);
    // The cell's coverage bytes into the atlas.
    [[nodiscard]] bool uploadGlyph(FontData& font, const Rect& cell, int32 format);

    BackendFactory m_makeBackend;
    std::unique_ptr<platform::fonts::FontBackend> m_backend;
    std::unordered_set<String> m_registeredFiles;
    HandleManager<FontData> m_fonts{u"Font"};
    std::vector<uint8> m_glyphBuffer;
    std::set<String> m_loggedSubstitutes;
};

} // namespace sorv
