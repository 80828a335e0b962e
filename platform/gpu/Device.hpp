#pragma once
// A graphics device: makes resources, views, states, layouts and shaders,
// and owns the immediate context that uses them.
//
// Threads: a device is current on the thread that made it. To hand it to
// another thread, release it on the first (releaseCurrent) and take it on
// the second (makeCurrent); only the thread it is current on may use the
// device and its context. Objects may be dropped on any thread; the device's
// resources are freed once the device and every object it made are gone.

#include "platform/gpu/Adapter.hpp"
#include "platform/gpu/DeviceContext.hpp"
#include "platform/gpu/FeatureLevel.hpp"
#include "platform/gpu/Objects.hpp"
#include "platform/gpu/Result.hpp"
#include "platform/gpu/ShaderCode.hpp"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace sorv::platform::gpu {

class Device
{
public:
    Device() = default;
    virtual ~Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    virtual FeatureLevel featureLevel() const = 0;
    virtual DeviceContext& immediateContext() = 0;
    // The adapter the device runs on.
    virtual Created<Adapter> adapter() = 0;

    // initialData: null, or one entry per mip level. Immutable resources need it.
    [[nodiscard]] virtual Created<Buffer> createBuffer(const BufferDesc& desc, const SubresourceData* initialData) = 0;
    [[nodiscard]] virtual Created<Texture2D> createTexture2D(const Texture2DDesc& desc,
                                                             std::span<const SubresourceData> initialData) = 0;
    // desc null: a view of the whole texture in its own format.
    [[nodiscard]] virtual Created<ShaderResourceView>
    createShaderResourceView(const std::shared_ptr<Texture2D>& texture, const ShaderResourceViewDesc* desc) = 0;
    [[nodiscard]] virtual Created<RenderTargetView> createRenderTargetView(const std::shared_ptr<Texture2D>& texture,
                                                                           const RenderTargetViewDesc* desc) = 0;
    [[nodiscard]] virtual Created<DepthStencilView> createDepthStencilView(const std::shared_ptr<Texture2D>& texture,
                                                                           const DepthStencilViewDesc* desc) = 0;

    [[nodiscard]] virtual Created<BlendState> createBlendState(const BlendDesc& desc) = 0;
    [[nodiscard]] virtual Created<RasterizerState> createRasterizerState(const RasterizerDesc& desc) = 0;
    [[nodiscard]] virtual Created<DepthStencilState> createDepthStencilState(const DepthStencilDesc& desc) = 0;
    [[nodiscard]] virtual Created<SamplerState> createSamplerState(const SamplerDesc& desc) = 0;

    // Shader code as ShaderCode.hpp describes it. A layout is made against
    // the code of the vertex shader it feeds: every input of that shader
    // needs an element.
    [[nodiscard]] virtual Created<InputLayout> createInputLayout(std::span<const InputElementDesc> elements,
                                                                 std::span<const std::uint8_t> vertexShaderCode) = 0;
    [[nodiscard]] virtual Created<VertexShader> createVertexShader(std::span<const std::uint8_t> code) = 0;
    [[nodiscard]] virtual Created<PixelShader> createPixelShader(std::span<const std::uint8_t> code) = 0;
    // Why SM4/SM5 bytecode made no shader of the stage at its last
    // creation (the translator's words); empty when it did, or for code
    // that is no bytecode.
    [[nodiscard]] virtual std::string bytecodeFailure(std::span<const std::uint8_t> code, ShaderStage stage) = 0;

    // Quality levels for a sample count of a format: 0 when the count is
    // not supported.
    virtual Result checkMultisampleQualityLevels(Format format, std::uint32_t sampleCount,
                                                 std::uint32_t* qualityLevels) = 0;

    // A device current on a thread that ends is released as it ends. After
    // its window is gone a device can no longer be made current; dropping
    // it and its objects still frees everything.
    [[nodiscard]] virtual bool makeCurrent() = 0;
    virtual void releaseCurrent() = 0;
    virtual bool isCurrent() const = 0;

    // Receives the driver's error reports and shader compiler output (a
    // device made with CreateDeviceFlag::Debug reports more).
    virtual void setDiagnosticHandler(std::function<void(std::string_view)> handler) = 0;
    // Receives what fails for the program's own shaders at a draw: a pair
    // that does not link, named by the shaders' sources, with the driver's
    // reason (once per pair).
    virtual void setFailureHandler(std::function<void(std::string_view)> handler) = 0;
};

} // namespace sorv::platform::gpu
