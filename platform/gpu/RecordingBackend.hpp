#pragma once
// A back end with no GPU behind it, for tests: every call is counted and
// recorded, objects keep their descriptions (and CPU memory where the CPU
// can reach them), and any call that reports a result can be made to fail.

#include "platform/gpu/Backend.hpp"
#include "platform/gpu/DxbcShaders.hpp"

#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace sorv::platform::gpu {

enum class Call
{
    CreateFactory,
    EnumAdapter,
    CreateDevice,
    DeviceAdapter,
    AdapterParent,
    EnumOutput,
    GetDisplayModeList,
    CreateSwapChain,
    Present,
    GetBuffer,
    ResizeBuffers,
    ResizeTarget,
    GetDesc,
    SetFullscreenState,
    CreateBuffer,
    CreateTexture2D,
    CreateShaderResourceView,
    CreateRenderTargetView,
    CreateDepthStencilView,
    CreateBlendState,
    CreateRasterizerState,
    CreateDepthStencilState,
    CreateSamplerState,
    CreateInputLayout,
    CreateVertexShader,
    CreatePixelShader,
    CheckMultisampleQualityLevels,
    MakeCurrent,
    ReleaseCurrent,
    // The context's setters, one per StateGroup.
    IaSetInputLayout,
    IaSetVertexBuffers,
    IaSetIndexBuffer,
    IaSetPrimitiveTopology,
    VsSetShader,
    VsSetConstantBuffers,
    VsSetShaderResources,
    VsSetSamplers,
    PsSetShader,
    PsSetConstantBuffers,
    PsSetShaderResources,
    PsSetSamplers,
    RsSetState,
    RsSetViewports,
    RsSetScissorRects,
    OmSetRenderTargets,
    OmSetBlendState,
    OmSetDepthStencilState,
    Draw,
    DrawIndexed,
    DrawInstanced,
    DrawIndexedInstanced,
    ClearRenderTargetView,
    ClearDepthStencilView,
    Map,
    Unmap,
    UpdateSubresource,
    CopyResource,
    CopySubresourceRegion,
    Flush,
};

Call CallOf(StateGroup group);

// One call: the object it was about (a view, a resource, a state, the
// adapter) and its numbers, in the order of the call's arguments:
//   CreateDevice: adapter index in the setup (-1: none), driver type, flags
//   Present: sync interval, flags           ResizeBuffers: count, width, height, format, flags
//   ResizeTarget: width, height              SetFullscreenState: 1 or 0
//   ClearRenderTargetView: r, g, b, a        ClearDepthStencilView: flags, depth, stencil
//   Map: subresource, type, flags            Draw...: the counts and starts
//   CheckMultisampleQualityLevels: format, sample count
struct CallRecord
{
    Call call;
    const void* object = nullptr;
    std::vector<double> values;
    std::thread::id thread;
};

class Recorder
{
public:
    // The next `times` calls of the kind fail with the result (a creation
    // then makes nothing; a present reports it).
    void fail(Call call, int times = 1, Result result = Result::Fail);
    // The same, after `passing` calls of the kind that succeed.
    void failAfter(Call call, int passing, int times = 1, Result result = Result::Fail);
    // Every call of the kind fails from now on (until cleared with times 0).
    void failAlways(Call call, Result result = Result::Fail);

    int count(Call call) const;
    std::vector<CallRecord> calls() const;
    std::vector<CallRecord> calls(Call call) const;
    void clear();
    // Context and device calls made on a thread the device was not current on.
    int wrongThreadCalls() const;

    // Used by the recording objects.
    Result record(CallRecord record);
    void countWrongThread();

private:
    struct Failure
    {
        int times = 0; // -1: always
        Result result = Result::Fail;
        int passing = 0; // calls that succeed before the failures start
    };
    mutable std::mutex m_mutex;
    std::vector<CallRecord> m_calls;
    std::map<Call, Failure> m_failures;
    int m_wrongThread = 0;
};

struct RecordingSetup
{
    LoadStatus deviceLibrary = LoadStatus::Loaded;
    LoadStatus factoryLibrary = LoadStatus::Loaded;
    std::vector<AdapterDesc> adapters{AdapterDesc{"Recording adapter", 0x10DE, 1, 512u << 20, 0, 1u << 30, 0}};
    // The highest level devices are made with.
    FeatureLevel featureLevel = FeatureLevel::Level_11_0;
    // Quality levels per format and sample count above 1 (absent: 0, not supported).
    std::map<std::pair<Format, std::uint32_t>, std::uint32_t> multisampleLevels;
    std::vector<ModeDesc> displayModes;
    // Window size that width or height 0 in a swap chain stand for.
    std::uint32_t windowWidth = 640;
    std::uint32_t windowHeight = 480;
    // The shader translator that SM4/SM5 bytecode goes through.
    std::string shaderTranslator = DefaultShaderTranslatorPath();
};

class RecordingBackend final : public Backend
{
public:
    explicit RecordingBackend(RecordingSetup setup = {});

    Recorder& recorder() { return *m_recorder; }
    const RecordingSetup& setup() const { return m_setup; }
    // The bytecode answers of every device of the back end.
    DxbcShaders& dxbcShaders() { return *m_dxbc; }

    LoadStatus loadDeviceLibrary() override { return m_setup.deviceLibrary; }
    LoadStatus loadFactoryLibrary() override { return m_setup.factoryLibrary; }
    [[nodiscard]] Created<Factory> createFactory() override;
    [[nodiscard]] Created<Device> createDevice(const std::shared_ptr<Adapter>& adapter, DriverType driverType,
                                               std::uint32_t flags,
                                               std::span<const FeatureLevel> featureLevels) override;
    [[nodiscard]] std::string deviceFailure() const override { return m_deviceFailure; }

private:
    RecordingSetup m_setup;
    std::string m_deviceFailure;
    std::shared_ptr<Recorder> m_recorder;
    std::shared_ptr<DxbcShaders> m_dxbc;
};

// The CPU memory of a recording resource (empty for GPU-only resources):
// tests read what copies and maps left there.
std::span<std::uint8_t> RecordedMemory(Resource& resource);

} // namespace sorv::platform::gpu
