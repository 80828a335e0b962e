#pragma once
// The effects component: groups of running effect elements under ids.
// Application thread only.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Types.hpp"
#include "engine/graphics/EffectElement.hpp"

#include <memory>

namespace sorv {

class ISorvantEffect : public ISorvantComponent
{
public:
    // Creates the null group under id 0; false (logged) when it cannot.
    [[nodiscard]] virtual bool init() = 0;
    // A new group's id; 0 (logged) when none can be made.
    [[nodiscard]] virtual uint32 create() = 0;
    virtual void release(uint32 id) = 0;
    // A paused group does not take the element: it is destroyed.
    virtual void add(uint32 id, std::unique_ptr<EffectElement> element) = 0;
    virtual void pause(uint32 id) = 0;
    virtual void resume(uint32 id) = 0;
    virtual bool isPaused(uint32 id) = 0;
    virtual int32 count(uint32 id) = 0;
    virtual double getSpeed(uint32 id) = 0;
    virtual void setSpeed(uint32 id, double speed) = 0;
    // Advances the group by the time since its last update; once per frame.
    virtual void update(uint32 id) = 0;
    // Destroys every element; the group stays.
    virtual void clear(uint32 id) = 0;
};

} // namespace sorv
