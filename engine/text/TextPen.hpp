#pragma once
// The pen walk over a text, shared by drawing, measuring and writing text
// into images: LF starts the next line at the left edge, TAB moves to the
// next tab stop, other control units are passed over, and each printable
// unit goes to the caller, who moves the pen over it. A glyph with pixels
// at the left edge moves the pen back by its left bearing, so that its black
// box starts there; a line is as wide as its pen less the space right of
// the last glyph with pixels. Number is the pen's type: double where text is
// drawn at any position, int32 where it is measured or put into pixels.

#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"
#include "engine/text/GlyphUnits.hpp"

#include <algorithm>
#include <cstddef>

namespace sorv {

// The next tab stop after the pen, the stops lying `tab` apart from the
// left edge: a whole step when the pen is on one, no move for a width of 0.
inline double NextTabStop(double pen, double left, int32 tab)
{
    const double d = pen - left;
    return left + (tab > 0 ? d - double(int64(d) % tab) + tab : d);
}

inline int32 NextTabStop(int32 pen, int32 left, int32 tab)
{
    return tab > 0 ? pen + tab - (pen - left) % tab : pen;
}

template <class Number> class TextPen
{
public:
    TextPen(Number left, Number top, int32 lineHeight) : m_x(left), m_y(top), m_left(left), m_lineHeight(lineHeight) {}

    // Where the next glyph goes: its pen on the top of its line.
    Number x() const { return m_x; }
    Number y() const { return m_y; }
    // The widest line so far, and the lines times the line height.
    Number width() const { return m_width; }
    Number height() const { return Number(m_lines) * m_lineHeight; }

    // Goes over the text; tabWidth() is asked once, at the first TAB, and
    // glyph(index, unit) moves the pen over each printable unit with
    // advance or with inkAt and advanceInked, or leaves it where it is.
    template <class TabWidth, class Glyph> void walk(const String& text, TabWidth&& tabWidth, Glyph&& glyph)
    {
        int32 tab = -1;
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            const char16_t c = text[i];
            if (i > 0 && text[i - 1] == u'\n')
            {
                ++m_lines;
            }
            if (!IsControlUnit(c))
            {
                glyph(i, c);
                continue;
            }
            if (c == u'\n')
            {
                newLine();
            }
            else if (c == u'\t')
            {
                if (tab < 0)
                {
                    tab = tabWidth();
                }
                moveTo(NextTabStop(m_x, m_left, tab));
            }
            m_width = std::max(m_width, m_lineWidth);
        }
    }

    // Before a glyph with pixels: at the left edge, back by its left
    // bearing originX.
    void inkAt(int32 originX)
    {
        if (m_x == m_left)
        {
            m_x -= originX;
            m_lineWidth -= originX;
        }
    }
    // Past a glyph with pixels whose black box ends `trail` before the next
    // pen.
    void advanceInked(int32 by, int32 trail)
    {
        m_trail = trail;
        advance(by);
    }
    void advance(int32 by)
    {
        m_x += by;
        m_lineWidth += by;
        m_width = std::max(m_width, m_lineWidth - m_trail);
    }

private:
    void newLine()
    {
        m_y += m_lineHeight;
        m_x = m_left;
        m_lineWidth = 0;
    }
    void moveTo(Number x)
    {
        m_lineWidth += x - m_x;
        m_x = x;
    }

    Number m_x;
    Number m_y;
    Number m_left;
    int32 m_lineHeight;
    Number m_lineWidth = 0;
    Number m_width = 0;
    int32 m_trail = 0;
    int32 m_lines = 1;
};

} // namespace sorv
