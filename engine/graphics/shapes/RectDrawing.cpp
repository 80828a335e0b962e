// The draws of Rect and RectF, declared with them in the core library.
#include "engine/core/Rect.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/ISorvantRenderer2D.hpp"
#include "engine/graphics/shapes/RectFrame.hpp"

namespace sorv {

namespace {

// The far edges are summed in double: an int32 rectangle near the end of
// its range must not wrap.
RectEdges EdgesOf(const RectF& rect)
{
    return {static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.x + rect.w),
            static_cast<float>(rect.y + rect.h)};
}

RectF AsRectF(const Rect& rect)
{
    return {double(rect.x), double(rect.y), double(rect.w), double(rect.h)};
}

} // namespace

const RectF& RectF::draw(const Color& color) const
{
    SorvantEngine::GetRenderer2D()->drawRect(EdgesOf(*this), color);
    return *this;
}

const Rect& Rect::draw(const Color& color) const
{
    SorvantEngine::GetRenderer2D()->drawRect(EdgesOf(AsRectF(*this)), color);
    return *this;
}

const Rect& Rect::draw(const std::array<Color, 4>& colors) const
{
    SorvantEngine::GetRenderer2D()->drawRect(EdgesOf(AsRectF(*this)), colors);
    return *this;
}

const Rect& Rect::drawOutline(double inner, double outer, const Color& color) const
{
    const RectFrame frame = RectFrame::Outlining(AsRectF(*this), inner, outer);
    SorvantEngine::GetRenderer2D()->drawRectOutline(EdgesOf(frame.rect), static_cast<float>(frame.thickness), color);
    return *this;
}

} // namespace sorv
