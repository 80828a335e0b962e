/*
 * Gathers printed text and labels, then paints both in white over a black shadow. print adds to
 * m_text, which clear empties, whereas labels last for one draw and have to be added again for the
 * next. The client size is asked for at each use, for the line limit when printing and for the
 * number of visible lines when drawing.
 */
#include "engine/assets/CApplicationUtility.hpp"

#include "engine/window/Window.hpp"

#include <utility>

namespace sorv {

namespace {

const Color Shadow(0, 0, 0, 255);
const Color Text(255, 255, 255, 255);
constexpr Vec2 TextPosition{10, 10};

Vec2 ShadowOf(const Vec2& position)
{
    return position.offsetBy(1, 1);
}

} // namespace

// The lambda puts off Window::Size() until a size is needed, so a resized window is followed.
CApplicationUtility::CApplicationUtility() : CApplicationUtility([] { return Window::Size(); })
{
}

CApplicationUtility::CApplicationUtility(ClientSize clientSize) : m_clientSize(std::move(clientSize))
{
}

void CApplicationUtility::addLabel(const String& text, const Vec2& position, bool centred)
{
    m_labels.push_back({centred, position, text});
}

void CApplicationUtility::print(const String& text)
{
    m_text.print(text, OverlayText::LineLimit(m_clientSize().x));
}

void CApplicationUtility::clear()
{
    // Labels already queued are not touched and still appear at the next draw.
    m_text.clear();
}

void CApplicationUtility::draw()
{
    if (m_text.isEmpty() && m_labels.empty())
    {
        return;
    }
    if (!m_fontTried)
    {
        // Tried once: a font that cannot be made leaves the null font.
        m_fontTried = true;
        m_font = Font(11, u"Meiryo", FontVariant::Plain);
    }
    // Labels go first, so the printed text is drawn after them. The font has to be made by now, as
    // its height also decides how many lines fit.
    drawLabels();
    const int32 visible = OverlayText::VisibleLines(m_clientSize().y, m_font.height());
    m_text.join(visible, m_joinBuffer);
    // The text can be empty here when only labels brought the draw this far.
    if (!m_joinBuffer.isEmpty())
    {
        // As its bound text draws it, without copying the text each frame.
        m_font.draw(m_joinBuffer, ShadowOf(TextPosition), Shadow, 1.0);
        m_font.draw(m_joinBuffer, TextPosition, Text, 1.0);
    }
}

void CApplicationUtility::drawLabels()
{
    for (const OverlayLabel& label : m_labels)
    {
        if (label.centred)
        {
            // The shadow comes before the text so that the text covers it: a label at (50, 20) has
            // its shadow at (51, 21).
            m_font.drawCentered(label.text, ShadowOf(label.position), Shadow, 1.0);
            m_font.drawCentered(label.text, label.position, Text, 1.0);
        }
        else
        {
            m_font.draw(label.text, ShadowOf(label.position), Shadow, 1.0);
            m_font.draw(label.text, label.position, Text, 1.0);
        }
    }
    m_labels.clear();
}

} // namespace sorv
