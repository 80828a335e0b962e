/*
 * Cuts printed text into lines held in a bounded queue, and joins the newest of them with the
 * unfinished line for display.
 */
#include "engine/assets/OverlayText.hpp"

#include <algorithm>

namespace sorv {

int32 OverlayText::LineLimit(int32 windowWidth)
{
    // 1280 pixels give 80 units; 100 pixels would give 6, so 10 is used.
    return std::max(10, windowWidth / 16);
}

int32 OverlayText::VisibleLines(int32 windowHeight, int32 fontHeight)
{
    // Keeps the division below from dividing by zero.
    if (fontHeight <= 0)
    {
        return 5;
    }
    return std::max(5, (windowHeight - 30) / fontHeight);
}

void OverlayText::print(StringView text, int32 limit)
{
    for (const char16_t unit : text)
    {
        if (unit == u'\n')
        {
            endLine();
            continue;
        }
        m_currentLine += unit;
        if (static_cast<int64>(m_currentLine.length()) >= limit)
        {
            endLine();
        }
    }
}

void OverlayText::endLine()
{
    if (m_lines.size() >= MaxLines)
    {
        m_lines.pop_front();
    }
    m_lines.push_back(std::move(m_currentLine));
    // A moved-from string has no promised content, so the next line starts from a fresh one.
    m_currentLine = String();
}

void OverlayText::clear()
{
    m_lines.clear();
    m_currentLine = String();
}

void OverlayText::join(int32 visible, String& out) const
{
    out.clear();
    // A negative count becomes 0 before the cast, which would otherwise make it huge. With 5 lines
    // and visible 3, the loop starts at index 2.
    const std::size_t shown = std::min<std::size_t>(m_lines.size(), static_cast<std::size_t>(std::max(visible, 0)));
    for (auto line = m_lines.end() - static_cast<std::ptrdiff_t>(shown); line != m_lines.end(); ++line)
    {
        out += *line;
        out += u'\n';
    }
    out += m_currentLine;
}

} // namespace sorv
