/*
 * Puts the Device interface on top of OpenGL: the create calls return resources, views, states and
 * shaders as Created results, and a single immediate context draws with them. The device, its
 * context and other holders share one GLCore, which decides which thread the GL context is current
 * on. A thread therefore calls makeCurrent before it works with the device, and releaseCurrent
 * before another thread can take over, since a GL context is current on one thread at a time.
 */
#pragma once
// The device on an OpenGL 4.5 core context.

#include "platform/gpu/Device.hpp"
#include "platform/gpu/DxbcShaders.hpp"
#include "platform/gpu/gl/GLCore.hpp"
#include "platform/gpu/gl/GLDeviceContext.hpp"

#include <memory>

namespace sorv::platform::gpu::gl {

class GLTexture;

class GLDevice final : public Device
{
public:
    // The context must be current on the calling thread. dxbc: what SM4/SM5
    // bytecode goes through.
    GLDevice(std::shared_ptr<GLCore> core, std::shared_ptr<Adapter> adapter, bool debug,
             std::shared_ptr<DxbcShaders> dxbc);
    ~GLDevice() override;

    // A fixed answer: it does not depend on what the driver reports, so callers that branch on the
    // feature level take the same path on each machine.
    FeatureLevel featureLevel() const override { return FeatureLevel::Level_11_0; }
    // The reference points into m_context, so it must not outlive the device.
    DeviceContext& immediateContext() override { return *m_context; }
    // Hands out shared ownership of the adapter given to the constructor, so the adapter can
    // outlive the device.
    Created<Adapter> adapter() override { return {Result::Ok, m_adapter}; }

    [[nodiscard]] Created<Buffer> createBuffer(const BufferDesc& desc, const SubresourceData* initialData) override;
    [[nodiscard]] Created<Texture2D> createTexture2D(const Texture2DDesc& desc,
                                                     std::span<const SubresourceData> initialData) override;
    [[nodiscard]] Created<ShaderResourceView> createShaderResourceView(const std::shared_ptr<Texture2D>& texture,
                                                                       const ShaderResourceViewDesc* desc) override;
    [[nodiscard]] Created<RenderTargetView> createRenderTargetView(const std::shared_ptr<Texture2D>& texture,
                                                                   const RenderTargetViewDesc* desc) override;
    [[nodiscard]] Created<DepthStencilView> createDepthStencilView(const std::shared_ptr<Texture2D>& texture,
                                                                   const DepthStencilViewDesc* desc) override;
    [[nodiscard]] Created<BlendState> createBlendState(const BlendDesc& desc) override;
    [[nodiscard]] Created<RasterizerState> createRasterizerState(const RasterizerDesc& desc) override;
    [[nodiscard]] Created<DepthStencilState> createDepthStencilState(const DepthStencilDesc& desc) override;
    [[nodiscard]] Created<SamplerState> createSamplerState(const SamplerDesc& desc) override;
    [[nodiscard]] Created<InputLayout> createInputLayout(std::span<const InputElementDesc> elements,
                                                         std::span<const std::uint8_t> vertexShaderCode) override;
    [[nodiscard]] Created<VertexShader> createVertexShader(std::span<const std::uint8_t> code) override;
    [[nodiscard]] Created<PixelShader> createPixelShader(std::span<const std::uint8_t> code) override;
    [[nodiscard]] std::string bytecodeFailure(std::span<const std::uint8_t> code, ShaderStage stage) override;
    Result checkMultisampleQualityLevels(Format format, std::uint32_t sampleCount,
                                         std::uint32_t* qualityLevels) override;

    // False means the calling thread did not get the context, so the result has to be checked
    // before further calls.
    [[nodiscard]] bool makeCurrent() override { return m_core->makeCurrent(); }
    void releaseCurrent() override { m_core->releaseCurrent(); }
    bool isCurrent() const override { return m_core->isCurrent(); }
    void setDiagnosticHandler(std::function<void(std::string_view)> handler) override;
    void setFailureHandler(std::function<void(std::string_view)> handler) override;

    // Backend-only access to the concrete types, which spares other GL code a cast from the Device
    // interface. Both references are borrowed and end with the device.
    GLCore& core() { return *m_core; }
    GLDeviceContext& context() { return *m_context; }
    SDL_Window* window() const { return m_core->window(); }

private:
    // The shader, or 0 with the driver's text in `errors`.
    GLuint compileShader(GLenum type, std::span<const std::uint8_t> code, std::string& errors);
    // The code the driver compiles for the stage: bytecode translated first.
    // Empty, reported, when it does not translate.
    std::span<const std::uint8_t> codeForStage(std::span<const std::uint8_t> code, ShaderStage stage);
    bool usable() const;

    // Members are destroyed in reverse order, so m_context goes before m_core. Keep the core
    // declared first: the context is built on it.
    std::shared_ptr<GLCore> m_core;
    std::shared_ptr<Adapter> m_adapter;
    std::unique_ptr<GLDeviceContext> m_context;
    std::shared_ptr<DxbcShaders> m_dxbc;
};

} // namespace sorv::platform::gpu::gl
