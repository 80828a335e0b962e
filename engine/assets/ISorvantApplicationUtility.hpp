#pragma once
// The print overlay: a scrolling text log drawn over everything else in
// the window, and one-frame labels. Application thread only.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/String.hpp"
#include "engine/core/Vec2.hpp"

namespace sorv {

class ISorvantApplicationUtility : public ISorvantComponent
{
public:
    // Shown by the next draw only.
    virtual void addLabel(const String& text, const Vec2& position, bool centred) = 0;
    // Appends to the line being printed; LF and the window's width end lines.
    virtual void print(const String& text) = 0;
    // Once per frame, after the GUI windows and the cursor.
    virtual void draw() = 0;
    // Empties the printed lines; labels stay.
    virtual void clear() = 0;
};

} // namespace sorv
