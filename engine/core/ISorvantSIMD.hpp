#pragma once
// The SIMD component: the processor's SSE and AVX levels, detected once.

#include "engine/core/ISorvantComponent.hpp"
#include "engine/core/Types.hpp"

namespace sorv {

class ISorvantSIMD : public ISorvantComponent
{
public:
    [[nodiscard]] virtual bool init() = 0;
    virtual int32 getSupportedSSE() const = 0;
    virtual int32 getCurrentSSE() const = 0;
};

} // namespace sorv
