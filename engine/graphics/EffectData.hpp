#pragma once
// EffectData: one group of effect elements. Each element is told how long
// it has been running, on the group's clock: real time times the group's
// speed, stopped while the group is paused. Elements are retired when they
// answer false or when their time passes 10 seconds.

#include "engine/core/Array.hpp"
#include "engine/core/Optional.hpp"
#include "engine/core/Types.hpp"
#include "engine/graphics/EffectElement.hpp"

#include <memory>

namespace sorv {

class EffectData
{
public:
    // Seconds after which an element is retired without a last call.
    static constexpr double Lifetime = 10.0;
    // Speeds are kept within this magnitude, so that the elapsed time times
    // the speed is always a number (an infinite speed times no time is not);
    // a million times real time already retires every element within 10
    // microseconds.
    static constexpr double MaxSpeed = 1e6;

    // Appended with time 0 to a running group; a paused group does not take
    // it, and it is destroyed here.
    void add(std::unique_ptr<EffectElement> element);

    // now: the microsecond clock. The first update of a new group, and the
    // first after a pause in which no update ran, have no time of their own
    // to measure from: they run the elements with no time passed.
    void update(uint64 now);

    void pause();
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    int32 count() const { return static_cast<int32>(m_elements.size()); }
    double speed() const { return m_speed; }
    // NaN becomes 0 (the group's clock stands still); magnitudes beyond
    // MaxSpeed become MaxSpeed.
    void setSpeed(double speed);
    void clear() { m_elements.clear(); }

private:
    struct Running
    {
        std::unique_ptr<EffectElement> element;
        double time = 0.0;
    };

    Array<Running> m_elements;
    // The clock at the last update; none at creation and after a pause.
    Optional<uint64> m_lastTime;
    double m_speed = 1.0;
    bool m_paused = false;
};

} // namespace sorv
