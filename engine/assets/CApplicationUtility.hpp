#pragma once
// The print overlay over the window's client area: the text's lines with a
// shadow one pixel down and right, at (10, 10), and the frame's labels. Its
// font is made once, at the first draw that has something to show.

#include "engine/assets/ISorvantApplicationUtility.hpp"
#include "engine/assets/OverlayLabel.hpp"
#include "engine/assets/OverlayText.hpp"
#include "engine/core/Array.hpp"
#include "engine/core/Size.hpp"
#include "engine/text/Font.hpp"

#include <functional>

namespace sorv {

class CApplicationUtility : public ISorvantApplicationUtility
{
public:
    using ClientSize = std::function<Size()>;

    // On the window's client size.
    CApplicationUtility();
    explicit CApplicationUtility(ClientSize clientSize);

    void addLabel(const String& text, const Vec2& position, bool centred) override;
    void print(const String& text) override;
    void draw() override;
    void clear() override;

private:
    void drawLabels();

    OverlayText m_text;
    Array<OverlayLabel> m_labels;
    // The text drawn each frame; its storage is kept.
    String m_joinBuffer;
    Font m_font;
    bool m_fontTried = false;
    ClientSize m_clientSize;
};

} // namespace sorv
