/*
 * Implements a slider whose state is the knob's distance from the track start in pixels; the value
 * is computed from it on demand. knobFor() maps a value to that distance and value() maps it back.
 * Dragging works through dragAnchor, which one update records and the following ones use to place
 * the knob from the cursor. Hit testing and drawing both take the track start from GeometryOf(),
 * so the knob can be grabbed where it is seen.
 */
#include "engine/gui/GUISlider.hpp"

#include "engine/graphics/renderer2d/shapes/RoundRect.hpp"
#include "engine/gui/GUIDrawList.hpp"
#include "engine/gui/WidgetBoxes.hpp"
#include "engine/gui/WidgetColors.hpp"
#include "engine/window/KeyCodes.hpp"
#include "engine/window/Mouse.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sorv {

namespace {

struct Geometry
{
    double trackLeft = 0.0;
    int32 knobWidth = 0;
    RectF knob;
};

Geometry GeometryOf(const Rect& c, int32 length, double knobPos)
{
    Geometry g;
    // The track is centred in a wider content box, which leaves the knob room at both ends: length
    // 100 and font height 20 give a box of 110 x 24, a track starting 5 inside it and a knob 12
    // wide.
    g.trackLeft = c.x + (c.w - length) / 2;
    g.knobWidth = c.h / 2;
    g.knob = {g.trackLeft + knobPos - g.knobWidth * 0.5, c.y + c.h / 2 - c.h * 0.5, double(g.knobWidth), double(c.h)};
    return g;
}

} // namespace

std::shared_ptr<GUISlider> GUISlider::make(double min, double max, double initial, const WidgetAppearance& appearance)
{
    return make(5 * appearance.font.height(), min, max, initial, appearance);
}

std::shared_ptr<GUISlider> GUISlider::make(int32 length, double min, double max, double initial,
                                           const WidgetAppearance& appearance)
{
    return std::make_shared<GUISlider>(length, min, max, initial, appearance);
}

std::shared_ptr<GUISlider> GUISlider::Detached()
{
    auto slider = make(0, 0.0, 0.0, 0.0, WidgetAppearance());
    // Detached sliders keep the length 0 of the defaults: value() answers
    // min for an empty range before it divides.
    slider->length = 0;
    return slider;
}

const String& GUISlider::TypeName()
{
    static const String name = u"Slider";
    return name;
}

namespace {

// Infinite ends become the largest finite values, so every value on the
// track is a number.
double FiniteBound(double bound)
{
    constexpr double largest = std::numeric_limits<double>::max();
    return std::clamp(bound, -largest, largest);
}

} // namespace

GUISlider::GUISlider(int32 length_, double min_, double max_, double initial, const WidgetAppearance& appearance_)
    : IWidget(appearance_), min(FiniteBound(min_)), max(FiniteBound(max_)), length(std::max(length_, 1))
{
    // Needs the bounded ends and the length, so it follows the initialiser list.
    knobPos = knobFor(initial);
}

double GUISlider::knobFor(double v) const
{
    if (max == min || std::isnan(v))
    {
        return 0.0;
    }
    // min may be greater than max, but std::clamp needs its bounds in order.
    const double clamped = std::clamp(v, std::min(min, max), std::max(min, max));
    double offset = clamped - min;
    double span = max - min;
    if (std::isinf(span))
    {
        // Ends far apart: halved, the differences stay finite.
        offset = clamped / 2 - min / 2;
        span = max / 2 - min / 2;
    }
    // A reversed range works too, as the signs cancel: min 10, max 0 and v 7.5 give -2.5 / -10 =
    // 0.25, or 25 on a track of 100, and value() turns that back into 7.5.
    const double pos = offset / span * length;
    return std::isfinite(pos) ? std::clamp(pos, 0.0, double(length)) : 0.0;
}

double GUISlider::value() const
{
    if (max == min || length <= 0)
    {
        return min;
    }
    // Weighted ends rather than min + t * (max - min): the span of finite
    // ends may overflow.
    const double t = knobPos / length;
    return (1 - t) * min + t * max;
}

void GUISlider::setValue(double v)
{
    knobPos = knobFor(v);
}

Size GUISlider::contentSize() const
{
    const int32 fH = appearance.font.height();
    return {length + fH / 2, static_cast<int32>(fH * 1.2)};
}

Size GUISlider::size() const
{
    return MarginSize(appearance, contentSize());
}

void GUISlider::update(const WidgetContext& context)
{
    const Rect c = BoxesOf(appearance, context.position, contentSize()).content;
    cursorInside = context.enabled && enabled && c.cursorInside();
    changed = false;
    if (context.enabled)
    {
        if (dragAnchor.hasValue())
        {
            // The anchor is a pair of x values, not a place on the screen: x holds the knob
            // position and y the cursor's x at the press. With 40 and 215, a cursor at 225 gives
            // 40 - 215 + 225 = 50.
            const Point anchor = dragAnchor.value();
            knobPos = std::clamp(double(anchor.x - anchor.y + Mouse::Pos().x), 0.0, double(length));
            // Set by mouse movement or the release during a drag, even if the knob stays at an
            // end; setValue() does not set it.
            changed = Mouse::Delta() != Point{} || MouseL.wentUp();
        }
        if (enabled)
        {
            if (c.leftDownInside())
            {
                const Geometry g = GeometryOf(c, length, knobPos);
                // A press beside the knob anchors at the knob's centre, so the
                // knob jumps under the cursor in the next update.
                const int32 from =
                    g.knob.leftDownInside() ? Mouse::Pos().x : static_cast<int32>(g.knob.x + g.knobWidth * 0.5);
                dragAnchor = Point{static_cast<int32>(knobPos), from};
            }
            else if (!MouseL.isHeld())
            {
                // Tests the button alone, not the box, so a drag goes on when the cursor leaves
                // the slider.
                dragAnchor.reset();
            }
        }
        else
        {
            dragAnchor.reset();
        }
    }
    else
    {
        dragAnchor.reset();
    }

    if (!context.enabled || !enabled)
    {
        highlight = 0.0;
    }
    else if (dragAnchor.hasValue() && c.leftHeldInside())
    {
        // Tested before the hover case, since the cursor is inside in both.
        highlight = Highlight::Pressed(highlight);
    }
    else if (cursorInside)
    {
        highlight = Highlight::Hovered(highlight);
    }
    else if (dragAnchor.hasValue())
    {
        // A drag with the cursor outside the box raises the highlight in small steps, from 0 to 1
        // in about 25 updates.
        highlight = std::min(highlight + 0.04, 1.0);
    }
    else
    {
        highlight = Highlight::Resting(highlight);
    }
}

void GUISlider::draw(const WidgetContext& context)
{
    if (!context.drawList)
    {
        return;
    }
    GUIDrawList& list = *context.drawList;
    const WidgetBoxes boxes = BoxesOf(appearance, context.position, contentSize());
    const Rect& c = boxes.content;
    const double tx = GeometryOf(c, length, knobPos).trackLeft;
    const int32 th = c.h / 4;
    const int32 ty = c.y + (c.h - th) / 2;

    list.roundRect(RoundRect(tx, ty, length, th, th / 2),
                   enabled ? Color(WidgetColors::OffTrack) : WidgetColors::DisabledOffTrack);
    // Painted over the full track, from its start to the knob's centre.
    list.roundRect(RoundRect(tx, ty, knobPos, th, th * 0.5),
                   Color(enabled ? WidgetColors::OnTrack : WidgetColors::DisabledOnTrack));

    const int32 half = c.h / 2;
    // One pixel smaller on each side than the knob used for hit testing: 12 x 24 is drawn as 10 x
    // 22.
    const RoundRect knob(tx + knobPos - half * 0.5 + 1, c.y + half - c.h * 0.5 + 1, half - 2, c.h - 2, c.h / 8);
    if (enabled)
    {
        list.boxShadow({knob.x, knob.y, knob.w, knob.h}, {0.0, 2.0}, 6.0, -1.0, ColorF(0, 0, 0, 0.5));
        list.roundRect(knob, WidgetColors::Face(highlight));
        list.roundRectOutline(knob, 0.6, 0.7, WidgetColors::Edge(highlight));
    }
    else
    {
        list.roundRect(knob, WidgetColors::DisabledFace);
        list.roundRectOutline(knob, 0.6, 0.7, WidgetColors::DisabledEdge);
    }
    if (context.debugBoxes)
    {
        RecordDebugBoxes(list, boxes);
    }
}

} // namespace sorv
