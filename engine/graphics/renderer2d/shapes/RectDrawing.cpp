// The draws of Rect and RectF, declared with them in the core library.
#include "engine/core/Rect.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/renderer2d/ISorvantRenderer2D.hpp"
#include "engine/graphics/renderer2d/shapes/RectFrame.hpp"

namespace sorv {

// The engine's 2D renderer must exist before this is called. Returns the rectangle itself, so
// calls can be chained.
const RectF& RectF::draw(const Color& color) const
{
    SorvantEngine::GetRenderer2D()->drawRect(RectEdges::Of(*this), color);
    return *this;
}

// Goes through RectF, so integer and floating rectangles share RectEdges::Of.
const Rect& Rect::draw(const Color& color) const
{
    SorvantEngine::GetRenderer2D()->drawRect(RectEdges::Of(RectF(*this)), color);
    return *this;
}

const Rect& Rect::draw(const std::array<Color, 4>& colors) const
{
    SorvantEngine::GetRenderer2D()->drawRect(RectEdges::Of(RectF(*this)), colors);
    return *this;
}

// Rectangle (0, 0, 10, 10) with inner 1 and outer 3: the frame is (1, 1, 8, 8) with thickness 4.
const Rect& Rect::drawOutline(double inner, double outer, const Color& color) const
{
    const RectFrame frame = RectFrame::Outlining(RectF(*this), inner, outer);
    SorvantEngine::GetRenderer2D()->drawRectOutline(RectEdges::Of(frame.rect), static_cast<float>(frame.thickness),
                                                    color);
    return *this;
}

} // namespace sorv
