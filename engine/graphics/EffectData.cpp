#include "engine/graphics/EffectData.hpp"

#include <algorithm>
#include <cmath>

namespace sorv {

namespace {

// Elapsed microseconds times the speed, truncated; saturated well inside
// the int64 range, where every element is retired anyway.
int64 ScaledMicroseconds(uint64 elapsed, double speed)
{
    constexpr double limit = 0x1p62;
    return static_cast<int64>(std::clamp(static_cast<double>(elapsed) * speed, -limit, limit));
}

} // namespace

void EffectData::add(std::unique_ptr<EffectElement> element)
{
    if (!element || m_paused)
    {
        return;
    }
    m_elements.push_back({std::move(element), 0.0});
}

void EffectData::pause()
{
    m_paused = true;
    m_lastTime.reset();
}

void EffectData::setSpeed(double speed)
{
    m_speed = std::isnan(speed) ? 0.0 : std::clamp(speed, -MaxSpeed, MaxSpeed);
}

void EffectData::update(uint64 now)
{
    int64 delta = 0;
    if (!m_paused && m_lastTime.hasValue())
    {
        delta = ScaledMicroseconds(now - m_lastTime.value(), m_speed);
    }
    m_lastTime = now;
    const double dt = static_cast<double>(delta) / 1'000'000.0;

    // By index, and only over the elements present now: an element's update
    // may add elements to its own group, which moves the array.
    std::size_t walked = m_elements.size();
    std::size_t i = 0;
    while (i < walked && i < m_elements.size())
    {
        const double time = m_elements[i].time + dt;
        m_elements[i].time = time;
        bool keep = true;
        if (time > Lifetime)
        {
            keep = false;
        }
        else if (time >= 0.0)
        {
            keep = m_elements[i].element->update(time);
        }
        if (keep)
        {
            ++i;
        }
        else if (i < m_elements.size())
        {
            m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(i));
            --walked;
        }
    }
}

} // namespace sorv
