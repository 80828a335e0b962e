#pragma once
// EffectElement: one running effect, written by the program. Its group
// tells it once per update how long it has been running.

namespace sorv {

class EffectElement
{
public:
    virtual ~EffectElement() = default;
    // t: seconds since the element was added. False when it has finished.
    virtual bool update(double t) = 0;
};

} // namespace sorv
