#pragma once
// The input-method component: where the composition of typed text shows.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Point.hpp"

namespace sorv {

class ISorvantIME : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    // UI thread, when a composition starts: places it at the stored point.
    virtual void applyComposition() = 0;
    virtual Point getCompositionPos() const = 0;
    // Client pixels; used from the next composition on.
    virtual void setCompositionPos(const Point& pos) = 0;
};

} // namespace sorv
