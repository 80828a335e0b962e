/*
 * Keeps groups of effect elements under ids and passes each call on to the group found. init
 * stores the null group under id 0 and has to run before the rest; create then adds groups and
 * release drops them. Time reaches a group only through update, which reads the clock.
 */
#include "engine/graphics/CEffect.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/core/Time.hpp"

namespace sorv {

CEffect::CEffect() : CEffect(Time::Microseconds)
{
}

// Takes any source of microseconds, so the caller can decide how time runs.
CEffect::CEffect(Clock clock) : m_clock(std::move(clock))
{
}

bool CEffect::init()
{
    m_effects.addNull(std::make_shared<EffectData>());
    // Ids the table does not hold fall back on this group, so the start fails without it.
    if (!m_effects.get(0))
    {
        Logger::Write(LogLevel::Fail, u"CEffect: Null Effect の作成に失敗しました。");
        return false;
    }
    return true;
}

uint32 CEffect::create()
{
    // A failed add returns 0, and later calls with that id then act on the shared null group.
    const uint32 id = m_effects.add(std::make_shared<EffectData>());
    if (id == 0)
    {
        Logger::Write(LogLevel::Fail, u"CEffect: Effect の作成に失敗しました。");
    }
    return id;
}

void CEffect::release(uint32 id)
{
    // The null group serves every unknown id, so it must stay in the table.
    if (id == 0)
    {
        return;
    }
    m_effects.erase(id);
    if (ISorvantProfiler* profiler = SorvantEngine::GetProfiler())
    {
        profiler->reportAssetRelease();
    }
}

// Before init there is no group at all: the operations do nothing.

void CEffect::add(uint32 id, std::unique_ptr<EffectElement> element)
{
    // With no group the element is not moved on and is destroyed when the call returns.
    if (const auto group = m_effects.get(id))
    {
        group->add(std::move(element));
    }
}

void CEffect::pause(uint32 id)
{
    if (const auto group = m_effects.get(id))
    {
        group->pause();
    }
}

void CEffect::resume(uint32 id)
{
    if (const auto group = m_effects.get(id))
    {
        group->resume();
    }
}

bool CEffect::isPaused(uint32 id)
{
    const auto group = m_effects.get(id);
    return group && group->isPaused();
}

int32 CEffect::count(uint32 id)
{
    const auto group = m_effects.get(id);
    return group ? group->count() : 0;
}

double CEffect::getSpeed(uint32 id)
{
    const auto group = m_effects.get(id);
    // Without a group the speed reads as the neutral 1.0.
    return group ? group->speed() : 1.0;
}

void CEffect::setSpeed(uint32 id, double speed)
{
    if (const auto group = m_effects.get(id))
    {
        group->setSpeed(speed);
    }
}

void CEffect::update(uint32 id)
{
    // The group stays alive through the walk even when an element releases
    // its id.
    if (const auto group = m_effects.get(id))
    {
        // The clock is read once per call, so groups updated one after another may get slightly
        // different times.
        group->update(m_clock());
    }
}

void CEffect::clear(uint32 id)
{
    if (const auto group = m_effects.get(id))
    {
        group->clear();
    }
}

} // namespace sorv
