#pragma once
// The font component: every font of the process, by id (0 the null font).
// Application thread only, except init, which runs during the engine's start.

#include "engine/core/FilePath.hpp"
#include "engine/core/IReader.hpp"
#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/graphics/TextureSlice.hpp"
#include "engine/text/FontOutline.hpp"
#include "engine/text/GlyphDrawState.hpp"
#include "engine/text/TextDrawOptions.hpp"
#include "platform/fonts/FontMetrics.hpp"

#include <functional>

namespace sorv {

class Image;
using TextMetrics = platform::fonts::TextMetrics;
using GlyphCallback = std::function<void(GlyphDrawState&)>;

class ISorvantFont : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    [[nodiscard]] virtual bool registerFontFromReader(IReader& reader) = 0;
    [[nodiscard]] virtual bool registerFontFile(const FilePath& path) = 0;
    virtual uint32 create(const String& family, int32 size, int32 variant) = 0;
    virtual void release(uint32 id) = 0;
    virtual String familyName(uint32 id) = 0;
    virtual int32 size(uint32 id) = 0;
    virtual int32 variant(uint32 id) = 0;
    // Those of the four-times font for an Outlined one.
    virtual TextMetrics textMetrics(uint32 id) = 0;
    virtual FontOutline getOutline(uint32 id) = 0;
    // Taken only before the font's first glyph is cached.
    virtual void setOutline(uint32 id, const FontOutline& outline) = 0;
    virtual Rect blendTextIntoImage(uint32 id, Image& image, const String& text, const Point& pos,
                                    const TextDrawOptions& options) = 0;
    virtual Rect writeTextIntoImage(uint32 id, Image& image, const String& text, const Point& pos,
                                    const TextDrawOptions& options) = 0;
    virtual Rect region(uint32 id, const String& text, double lineSpacing) = 0;
    virtual RectF draw(uint32 id, const String& text, const Vec2& pos, const TextDrawOptions& options) = 0;
    virtual void drawWithGlyphCallback(uint32 id, const String& text, const Vec2& pos, const GlyphCallback& callback,
                                       const TextDrawOptions& options) = 0;
    virtual TextureSlice glyphSlice(uint32 id, char16_t ch) = 0;
    virtual int32 fitCount(uint32 id, const String& text, double maxWidth) = 0;
};

} // namespace sorv
