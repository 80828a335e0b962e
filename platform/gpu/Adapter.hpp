#pragma once
// Adapters (one per renderer the machine offers), their outputs with the
// display modes, and the factory that lists adapters and makes swap chains.

#include "platform/gpu/Format.hpp"
#include "platform/gpu/Result.hpp"
#include "platform/gpu/SwapChain.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sorv::platform::gpu {

class Device;
class Factory;

namespace AdapterFlag {
inline constexpr std::uint32_t Software = 0x2;
} // namespace AdapterFlag

struct AdapterDesc
{
    std::string description; // UTF-8: the renderer's name
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
    std::uint64_t dedicatedVideoMemory = 0;
    std::uint64_t dedicatedSystemMemory = 0;
    std::uint64_t sharedSystemMemory = 0;
    std::uint32_t flags = 0;
};

class Output
{
public:
    virtual ~Output() = default;
    // The modes offered for the format, in the display's own order.
    virtual Result getDisplayModeList(Format format, std::vector<ModeDesc>* modes) = 0;
};

class Adapter
{
public:
    virtual ~Adapter() = default;
    virtual AdapterDesc desc() const = 0;
    // Result::NotFound past the last output.
    virtual Created<Output> enumOutput(std::uint32_t index) = 0;
    // The factory that listed the adapter.
    virtual Created<Factory> parent() = 0;
};

class Factory
{
public:
    virtual ~Factory() = default;
    // Result::NotFound past the last adapter.
    virtual Created<Adapter> enumAdapter(std::uint32_t index) = 0;
    [[nodiscard]] virtual Created<SwapChain> createSwapChain(const std::shared_ptr<Device>& device,
                                                             const SwapChainDesc& desc) = 0;
};

} // namespace sorv::platform::gpu
