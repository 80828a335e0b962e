#pragma once
// The print overlay's text: ended lines (the newest 100, oldest first) and
// the line being printed. Lines end at LF or when they reach the width
// limit.

#include "engine/core/String.hpp"
#include "engine/core/Types.hpp"

#include <deque>

namespace sorv {

class OverlayText
{
public:
    static constexpr std::size_t MaxLines = 100;

    // Units a line holds in a window of that client width: one per 16
    // pixels, at least 10.
    static int32 LineLimit(int32 windowWidth);
    // Lines shown in a window of that client height with a font of that
    // height: what fits below 30 pixels of margin, at least 5 (also when
    // the font has no height).
    static int32 VisibleLines(int32 windowHeight, int32 fontHeight);

    void print(StringView text, int32 limit);
    void clear();
    bool isEmpty() const { return m_lines.empty() && m_currentLine.isEmpty(); }
    // The newest `visible` ended lines, each with its LF, then the line
    // being printed; into out, whose storage is reused.
    void join(int32 visible, String& out) const;

    const std::deque<String>& lines() const { return m_lines; }
    const String& currentLine() const { return m_currentLine; }

private:
    void endLine();

    std::deque<String> m_lines;
    String m_currentLine;
};

} // namespace sorv
