#pragma once
// A shared handle on a font of the font component; id 0 is the null font.
// Copies share the id; the last copy releases it while the engine and its
// font component exist.

#include "engine/core/Color.hpp"
#include "engine/core/Rect.hpp"
#include "engine/core/SorvantHandle.hpp"
#include "engine/core/String.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/text/FontVariant.hpp"

namespace sorv {

class BoundText;

class Font
{
public:
    struct Handle
    {
        static void Release(uint32 id);
    };

    // The null font.
    Font() = default;
    // Counted as an asset creation by the profiler, made or not.
    Font(int32 size, const String& family, FontVariant variant = FontVariant::Plain);

    uint32 id() const { return m_handle.id(); }
    bool isEmpty() const { return id() == 0; }
    // The cell height in pixels: twice the size (the four-times font's for Outlined).
    int32 height() const;
    // This handle becomes the null font; other copies keep theirs.
    void release() { m_handle.release(); }

    RectF draw(const String& text, const Vec2& pos, const Color& color = Color(255, 255, 255),
               double lineSpacing = 1.0) const;
    RectF drawCentered(const String& text, const Vec2& center, const Color& color = Color(255, 255, 255),
                       double lineSpacing = 1.0) const;
    Rect region(const String& text, const Point& pos = {}, double lineSpacing = 1.0) const;
    int32 fitCount(const String& text, double maxWidth) const;

    BoundText bindText(const String& text) const;
    BoundText bindText(int32 value) const;
    BoundText bindText(double value) const;

private:
    SharedHandle<Handle> m_handle;
};

// A text with the font to draw it, which it holds.
class BoundText
{
public:
    BoundText(Font font, String text) : m_font(std::move(font)), m_text(std::move(text)) {}

    const String& text() const { return m_text; }
    RectF draw(const Vec2& pos, const Color& color = Color(255, 255, 255), double lineSpacing = 1.0) const;
    RectF drawCentered(const Vec2& center, const Color& color = Color(255, 255, 255), double lineSpacing = 1.0) const;
    RectF drawCentered(double x, double y, const Color& color = Color(255, 255, 255), double lineSpacing = 1.0) const;

private:
    Font m_font;
    String m_text;
};

// Where drawCentered puts a text of that region so that it is centred on
// center (halves truncated toward zero).
Vec2 CenteredTextPosition(const Rect& region, const Vec2& center);

} // namespace sorv
