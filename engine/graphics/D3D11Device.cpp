/*
 * Makes the graphics device through a chain of fallbacks and hands it to whichever thread asks.
 * Creation loads the driver library, lists the adapters, reads the settings, and then tries the
 * chosen adapter, the default hardware and the software device, stopping at the first that works.
 * A process told that the hardware failed before goes straight to the software device. Afterwards
 * the getters make the device current on the calling thread, so a thread that is done with it
 * calls releaseFromThisThread before another takes over.
 */
#include "engine/graphics/D3D11Device.hpp"

#include "engine/core/Logger.hpp"
#include "engine/graphics/AdapterSelector.hpp"
#include "engine/graphics/AdapterSettings.hpp"
#include "platform/gpu/RendererInfo.hpp"

#include <array>

// Ask hybrid-graphics drivers to run the process on the discrete GPU.
// Exported from the executable (the link option comes with this library).
extern "C"
{
    [[gnu::visibility("default"), gnu::used]] sorv::uint32 NvOptimusEnablement = 1;
    [[gnu::visibility("default"), gnu::used]] sorv::uint32 AmdPowerXpressRequestHighPerformance = 1;
}

namespace sorv {

namespace gpu = platform::gpu;

namespace {

constexpr gpu::FeatureLevel RequestedLevels[] = {gpu::FeatureLevel::Level_11_0, gpu::FeatureLevel::Level_10_1,
                                                 gpu::FeatureLevel::Level_10_0};

// On the chosen adapter the second try asks for no internal threading;
// the default adapter and WARP are tried twice as they are.
constexpr std::array<uint32, 2> AdapterFlags{0, gpu::CreateDeviceFlag::SingleThreaded |
                                                    gpu::CreateDeviceFlag::PreventInternalThreadingOptimizations};
constexpr std::array<uint32, 2> DefaultFlags{0, 0};

// Asked only about the adapter the settings choose; the default hardware adapter is allowed
// multisampling without this test.
bool VendorAllowsMultisample(uint32 vendorId)
{
    return vendorId == gpu::VendorId::Nvidia || vendorId == gpu::VendorId::Amd || vendorId == gpu::VendorId::Intel;
}

} // namespace

String FeatureLevelToString(gpu::FeatureLevel level)
{
    switch (level)
    {
    case gpu::FeatureLevel::Level_11_0:
        return u"11_0";
    case gpu::FeatureLevel::Level_10_1:
        return u"10_1";
    case gpu::FeatureLevel::Level_10_0:
        return u"10_0";
    }
    return u"UNKNOWN";
}

D3D11Device::~D3D11Device()
{
    // Freed on the UI thread at the end: the objects go without the device
    // being current when the window is already gone, which the layer allows.
    m_device.reset();
}

// Tries at most twice and keeps the first device that is made. A null adapter selects the default
// flags, so the second try then repeats the first. On failure m_device is left null.
bool D3D11Device::tryCreate(gpu::Backend& backend, const std::shared_ptr<gpu::Adapter>& adapter,
                            gpu::DriverType driverType)
{
    for (const uint32 flags : adapter ? AdapterFlags : DefaultFlags)
    {
        // The device held so far is let go before another is made, so two never exist side by side
        // through this object.
        m_device.reset();
        gpu::Created<gpu::Device> created = backend.createDevice(adapter, driverType, flags, RequestedLevels);
        if (created)
        {
            m_device = std::move(created.object);
            // The level the device reports is kept, which may be lower than the first one
            // requested.
            m_featureLevel = m_device->featureLevel();
            // Driver errors and shader compiler output, for whoever debugs.
            m_device->setDiagnosticHandler([](std::string_view text)
                                           { Logger::Write(LogLevel::Debug, u"OpenGL: " + FromUTF8(text)); });
            // Shaders of ours that do not link: nothing is drawn with them.
            m_device->setFailureHandler([](std::string_view text) { Logger::Write(LogLevel::Fail, FromUTF8(text)); });
            return true;
        }
    }
    return false;
}

bool D3D11Device::create(gpu::Backend& backend, const INIReader& settings, const SoftwareDeviceRestart& softwareRestart)
{
    const gpu::LoadStatus library = backend.loadDeviceLibrary();
    // The device is OpenGL: the library loaded is the one SDL opens for a
    // GL window on X11.
    if (library == gpu::LoadStatus::LibraryMissing)
    {
        Logger::Write(LogLevel::Error, u"libGL.so.1 が見つかりませんでした。");
        return false;
    }
    Logger::Write(LogLevel::Info, u"libGL.so.1 をロードしました。");
    // Tested after the success message because the library itself was found in this case; only its
    // entry point is absent.
    if (library == gpu::LoadStatus::EntryPointMissing)
    {
        Logger::Write(LogLevel::Error, u"D3D11CreateDevice が見つかりませんでした。");
        return false;
    }
    AdapterSelector adapterSelector;
    if (!adapterSelector.init(backend))
    {
        Logger::Write(LogLevel::Fail, u"failed : adapterSelector.init()");
        return false;
    }
    const AdapterSettings chosen = ReadAdapterSettings(settings);
    std::shared_ptr<gpu::Adapter> adapter;
    bool vendorAllowsMultisample = false;
    // An index outside the list is ignored without an error: with 2 records, index 2 leaves the
    // adapter null and creation goes on with the default one.
    if (chosen.adapterIndex && *chosen.adapterIndex < adapterSelector.records().size())
    {
        Logger::Write(LogLevel::Info,
                      FormatWith(u"ユーザによって指定されたグラフィックスアダプター: [{}]", *chosen.adapterIndex));
        const AdapterSelector::Record& record = adapterSelector.records()[*chosen.adapterIndex];
        adapter = record.adapter;
        // Only remembered here. It takes effect once this very adapter yields a device, because
        // the default adapter may be another one.
        vendorAllowsMultisample = VendorAllowsMultisample(record.desc.vendorId);
    }

    // After a restart caused by failed hardware, both hardware tries are skipped, even if the
    // settings name an adapter.
    if (softwareRestart.hardwareFailedBefore)
    {
        Logger::Write(
            LogLevel::Warning,
            u"ハードウェアのグラフィックスデバイスを作成できなかったため、CPU レンダラーで起動し直しました。");
    }
    else if (!chosen.wantWarp)
    {
        if (adapter)
        {
            Logger::Write(LogLevel::Info, u"グラフィックスデバイスを作成します。");
            // As in Direct3D 11, an explicit adapter goes with the driver type Unknown; Hardware
            // and Warp are used with a null adapter.
            if (tryCreate(backend, adapter, gpu::DriverType::Unknown))
            {
                m_multisampleAllowed = vendorAllowsMultisample;
                Logger::Write(LogLevel::Info, u"Direct3D 11 driver type: Hardware (feature level: " +
                                                  FeatureLevelToString(m_featureLevel) + u")");
                return true;
            }
        }
        Logger::Write(LogLevel::Info, u"デフォルトのグラフィックスアダプターのグラフィックスデバイスを作成します。");
        if (tryCreate(backend, nullptr, gpu::DriverType::Hardware))
        {
            m_multisampleAllowed = true;
            Logger::Write(LogLevel::Info, u"Direct3D 11 driver type: Hardware (feature level: " +
                                              FeatureLevelToString(m_featureLevel) + u")");
            return true;
        }
    }
    Logger::Write(LogLevel::Info, u"D3D_DRIVER_TYPE_WARP デバイスの作成を試みます。");
    // Reached when the software device is wanted, when the hardware failed in the previous start,
    // or when both hardware tries failed just now. Success leaves m_multisampleAllowed as it was,
    // which is false on a first creation.
    if (tryCreate(backend, nullptr, gpu::DriverType::Warp))
    {
        Logger::Write(LogLevel::Info,
                      u"Direct3D 11 driver type: WARP (feature level: " + FeatureLevelToString(m_featureLevel) + u")");
        return true;
    }
    Logger::Write(LogLevel::Fail,
                  u"D3D_DRIVER_TYPE_WARP デバイスを作成できませんでした: " + FromUTF8(backend.deviceFailure()));
    // The flag keeps the program from restarting in a loop: a process that is itself the second
    // start gives up here. An empty function also means that no new start is made.
    if (!softwareRestart.hardwareFailedBefore && softwareRestart.restart)
    {
        Logger::Write(LogLevel::Warning, u"CPU レンダラーで WARP デバイスを作成するため、起動し直します。");
        // Returns only when the new start could not be made.
        const std::string reason = softwareRestart.restart();
        Logger::Write(LogLevel::Fail, u"CPU レンダラーで起動し直せませんでした: " + FromUTF8(reason));
    }
    Logger::Write(LogLevel::Fail, u"D3D11 デバイスの作成に失敗しました。");
    return false;
}

// Does nothing when there is no device or when it is already current here, so the getters can call
// it on every request. A failed takeover is only logged, and the getters still return the device.
void D3D11Device::takeForThisThread()
{
    if (m_device && !m_device->isCurrent() && !m_device->makeCurrent())
    {
        Logger::Write(LogLevel::Error, u"The GL context could not be made current on this thread.");
    }
}

gpu::Device* D3D11Device::getDevice()
{
    takeForThisThread();
    return m_device.get();
}

gpu::DeviceContext* D3D11Device::getContext()
{
    takeForThisThread();
    return m_device ? &m_device->immediateContext() : nullptr;
}

// The reference is to the member itself, so a caller that needs the device beyond the life of this
// object must copy the pointer.
const std::shared_ptr<gpu::Device>& D3D11Device::sharedDevice()
{
    takeForThisThread();
    return m_device;
}

// Gives up only the hold of the calling thread; the device lives on in m_device and the next
// getter call takes it again. It has to run on the thread where the device is current.
void D3D11Device::releaseFromThisThread()
{
    if (m_device)
    {
        m_device->releaseCurrent();
    }
}

} // namespace sorv
