#pragma once
// The SIMD component: detects the processor's SSE and AVX levels once at
// start, logs them and offers the current levels as settings that may only
// go down.

#include "engine/core/ISorvantSIMD.hpp"
#include "engine/core/SIMDLevel.hpp"

namespace sorv {

class CSIMD : public ISorvantSIMD
{
public:
    [[nodiscard]] bool init() override;
    int32 getSupportedSSE() const override { return m_supportedSSE; }
    int32 getCurrentSSE() const override { return m_currentSSE; }

private:
    int32 m_supportedSSE = SIMDLevel::SSE2;
    int32 m_supportedAVX = SIMDLevel::NoAVX;
    int32 m_currentSSE = SIMDLevel::SSE2;
    int32 m_currentAVX = SIMDLevel::NoAVX;
};

} // namespace sorv
