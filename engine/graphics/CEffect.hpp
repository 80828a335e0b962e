#pragma once
// The effects component: effect groups in the handle manager "Effect",
// the null group under id 0. Every operation on an id it does not hold acts
// on the null group.

#include "engine/core/HandleManager.hpp"
#include "engine/graphics/EffectData.hpp"
#include "engine/graphics/ISorvantEffect.hpp"

#include <functional>

namespace sorv {

class CEffect : public ISorvantEffect
{
public:
    // Microseconds on a clock that never goes backwards.
    using Clock = std::function<uint64()>;

    // On Time::Microseconds.
    CEffect();
    explicit CEffect(Clock clock);

    [[nodiscard]] bool init() override;
    [[nodiscard]] uint32 create() override;
    void release(uint32 id) override;
    void add(uint32 id, std::unique_ptr<EffectElement> element) override;
    void pause(uint32 id) override;
    void resume(uint32 id) override;
    bool isPaused(uint32 id) override;
    int32 count(uint32 id) override;
    double getSpeed(uint32 id) override;
    void setSpeed(uint32 id, double speed) override;
    void update(uint32 id) override;
    void clear(uint32 id) override;

private:
    HandleManager<EffectData> m_effects{u"Effect"};
    Clock m_clock;
};

} // namespace sorv
