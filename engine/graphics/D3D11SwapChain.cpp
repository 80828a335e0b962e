/*
 * Makes the window's swap chain, presents frames through it and turns presented frames into
 * screenshots, GIF frames and video frames. present drives the captures: it shows the frame,
 * handles the keys, works out which outputs are due, and reads the back buffer once into
 * m_captured, from which they are all served. The GIF and video paths keep their own clocks, so
 * each picks its frames independently of the frame rate. m_desc is the shared record of buffer
 * size, format and windowed state that create fills, resizeTarget updates and the destructor
 * consults.
 */
#include "engine/graphics/D3D11SwapChain.hpp"

#include "engine/core/Logger.hpp"
#include "engine/core/MillisecondClock.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/core/System.hpp"
#include "engine/graphics/D3D11Device.hpp"
#include "engine/graphics/D3D11RenderTarget.hpp"
#include "engine/graphics/DisplayModeChoice.hpp"
#include "engine/graphics/FrameCapture.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"
#include "engine/graphics/ISorvantTexture.hpp"

#include <cstring>

namespace sorv {

namespace gpu = platform::gpu;

namespace {

using E = SorvantEngine;

// The status of a window that cannot be seen: nothing was shown, and the
// frame waits a little instead of spinning.
constexpr int32 OccludedSleepMs = 13;
// Screen recordings: H.264 at 60 frames a second.
constexpr int32 RecordingCodec = 7;
// Both the rate the writer is opened with and the one dueVideoSlot counts in; if the two differed,
// the file would play at the wrong speed.
constexpr int32 RecordingRate = 60;

} // namespace

D3D11SwapChain::~D3D11SwapChain()
{
    // A recording cut short by the end of the program is still a whole file.
    stopRecording();
    // DXGI wants a swap chain back in windowed mode before it is released, so full screen is left
    // while m_swapChain still exists.
    if (m_swapChain && !m_desc.windowed)
    {
        m_swapChain->setFullscreenState(false);
    }
}

Size D3D11SwapChain::getBufferSize() const
{
    return {static_cast<int32>(m_desc.bufferDesc.width), static_cast<int32>(m_desc.bufferDesc.height)};
}

// Works down from the device to its adapter, the adapter's first output with its modes, and the
// adapter's parent factory, which then makes the chain. A missing output is logged but does not
// stop creation: the mode list just stays empty.
bool D3D11SwapChain::create(gpu::NativeWindow window, const Size& size, bool windowed)
{
    m_device = E::GetGraphics()->getDevice().sharedDevice();
    if (!m_device)
    {
        return false;
    }
    gpu::Created<gpu::Adapter> adapter = m_device->adapter();
    if (!adapter)
    {
        Logger::Write(LogLevel::Fail, u"DXGI アダプターの取得に失敗しました。");
        return false;
    }
    Logger::Write(LogLevel::Info, u"使用するグラフィックスアダプター: " + FromUTF8(adapter.object->desc().description));

    m_output.reset();
    m_modes.clear();
    gpu::Created<gpu::Output> output = adapter.object->enumOutput(0);
    if (!output)
    {
        Logger::Write(LogLevel::Fail, u"failed: EnumOutputs");
    }
    else
    {
        m_output = std::move(output.object);
        if (gpu::Failed(m_output->getDisplayModeList(gpu::Format::R8G8B8A8_Unorm, &m_modes)))
        {
            return false;
        }
    }
    // The factory is taken from the device's own adapter, because DXGI expects a swap chain to
    // come from the factory that the device's adapter belongs to.
    gpu::Created<gpu::Factory> factory = adapter.object->parent();
    if (!factory)
    {
        Logger::Write(LogLevel::Fail, u"DXGI ファクトリーの取得に失敗しました。");
        return false;
    }

    m_desc = {};
    m_desc.bufferDesc = {
        static_cast<uint32>(size.x),  static_cast<uint32>(size.y), {0, 1}, gpu::Format::R8G8B8A8_Unorm, 0,
        gpu::ModeScaling::Unspecified};
    m_desc.sampleDesc = {1, 0};
    m_desc.bufferUsage = gpu::BufferUsage::ShaderInput | gpu::BufferUsage::RenderTargetOutput;
    m_desc.bufferCount = 1;
    m_desc.outputWindow = window;
    // True even when full screen is asked for: the chain is made windowed and switched afterwards,
    // once it exists.
    m_desc.windowed = true;
    m_desc.swapEffect = gpu::SwapEffect::Discard;
    m_desc.flags = gpu::SwapChainFlag::AllowModeSwitch;
    if (!windowed)
    {
        // A chosen mode replaces the whole buffer description, refresh rate and format included,
        // so the buffers may differ in size from the argument. With no choice the requested size
        // stays.
        if (const auto mode = ChooseDisplayMode(m_modes, m_desc.bufferDesc.width, m_desc.bufferDesc.height))
        {
            m_desc.bufferDesc = *mode;
        }
    }

    m_swapChain.reset();
    gpu::Created<gpu::SwapChain> swapChain = factory.object->createSwapChain(m_device, m_desc);
    if (!swapChain)
    {
        Logger::Write(LogLevel::Fail, u"スワップチェーンの作成に失敗しました。");
        return false;
    }
    m_swapChain = std::move(swapChain.object);
    if (!windowed)
    {
        // The window component confines the cursor while it is full screen.
        m_swapChain->setFullscreenState(true);
        // The buffers are rebuilt from what the chain reports after the switch, not from what was
        // asked for.
        gpu::SwapChainDesc current;
        if (gpu::Failed(m_swapChain->getDesc(&current)))
        {
            Logger::Write(LogLevel::Fail, u"failed : m_swapChain->GetDesc()");
            return false;
        }
        if (gpu::Failed(m_swapChain->resizeBuffers(current.bufferCount, current.bufferDesc.width,
                                                   current.bufferDesc.height, current.bufferDesc.format,
                                                   gpu::SwapChainFlag::AllowModeSwitch)))
        {
            Logger::Write(LogLevel::Fail, u"failed : m_swapChain->ResizeBuffers()");
            return false;
        }
        // Needed for the destructor, whose windowed test would otherwise still see the true set
        // before creation.
        m_desc = current;
    }
    return true;
}

void D3D11SwapChain::requestScreenshot(const Optional<String>& path)
{
    // The first request wins until present consumes it; a path without a value leaves nothing
    // pending.
    if (!m_screenshotPath.hasValue())
    {
        m_screenshotPath = path;
    }
}

bool D3D11SwapChain::startRecording(const FilePath& path, const Size& size)
{
    if (m_videoWriter.isOpened() || size.x < 1 || size.y < 1)
    {
        return false;
    }
    // Cleared so that the next presented frame, not the moment of opening, becomes time zero of
    // the recording.
    m_recordingStart.reset();
    return m_videoWriter.open(path, size, RecordingCodec, 1, RecordingRate);
}

// Does nothing when no recording runs, which lets the destructor call it unconditionally.
void D3D11SwapChain::stopRecording()
{
    if (m_videoWriter.isOpened())
    {
        m_videoWriter.close();
    }
}

bool D3D11SwapChain::present(const CaptureKeys& keys)
{
    const gpu::Result result = m_swapChain->present(m_verticalSync ? 1 : 0, 0);
    if (gpu::Failed(result))
    {
        Logger::Write(LogLevel::Error, u"D3D11SwapChain::present() : m_swapChain->Present() Failed");
        return false;
    }
    // The frame is on screen from here; what this present does next (opening
    // a recording's encoder above all) must not eat into its time.
    const uint32 shownAt = MillisecondClock::Now();
    if (result == gpu::Result::Occluded)
    {
        System::Sleep(OccludedSleepMs);
    }
    // The keys are handled before the due checks, so whatever they change in the pending path or
    // the video writer counts for this same frame.
    if (keys.screenshot)
    {
        FrameCapture::SaveScreenshot();
    }
    if (keys.recording)
    {
        if (isRecording())
        {
            FrameCapture::StopRecording();
        }
        else
        {
            static_cast<void>(FrameCapture::StartRecording(keys.windowSize));
        }
    }
    // Read once, so that the due test and the delay written with the GIF frame rest on the same
    // time.
    const uint32 elapsed = gifElapsed();
    const bool gifDue = m_gifWriter.isOpened() && elapsed >= GIFFrameIntervalMs;
    const Optional<int64> videoSlot = dueVideoSlot(shownAt);
    if (!captureDue() && !gifDue && !videoSlot.hasValue())
    {
        return true;
    }
    const String path = captureDue() ? m_screenshotPath.value() : String();
    // Consumed before the read-back: a failed capture drops the request instead of repeating it
    // every frame.
    m_screenshotPath.reset();
    // A capture that fails has logged why, and so has a file that cannot be
    // opened; the frame loop goes on either way, so an unsaved chart is never
    // lost over a screenshot or a recording. A GIF frame that could not be
    // read back is due again next frame; the recording skips that frame.
    if (!captureScreen())
    {
        return true;
    }
    if (!path.isEmpty())
    {
        static_cast<void>(m_captured.save(path));
    }
    if (gifDue)
    {
        writeGIFFrame(elapsed);
    }
    if (videoSlot.hasValue())
    {
        writeVideoFrame(videoSlot.value());
    }
    return true;
}

Optional<int64> D3D11SwapChain::dueVideoSlot(uint32 shownAt)
{
    if (!isRecording())
    {
        return {};
    }
    // The first frame after startRecording sets the origin and so gets slot 0.
    if (!m_recordingStart.hasValue())
    {
        m_recordingStart = shownAt;
    }
    // The slot of the presented frame's time, so that the file plays at the
    // speed the frames were shown, whatever the frame rate.
    const uint32 sinceStart = shownAt - m_recordingStart.value();
    // Rounds to the nearest slot: 8 ms gives 980 / 1000 = 0, 9 ms gives 1040 / 1000 = 1, and 100
    // ms gives 6. The product is taken in 64 bits because 32 would overflow after about 20 hours.
    const int64 slot = (static_cast<int64>(sinceStart) * RecordingRate + 500) / 1000;
    // When frames come faster than the slots, some are dropped: frames at 0, 7 and 14 ms map to
    // slots 0, 0 and 1, so the second is not written.
    if (slot < m_videoWriter.nextFrameIndex())
    {
        return {};
    }
    return slot;
}

void D3D11SwapChain::writeVideoFrame(int64 slot)
{
    const Point size = m_videoWriter.size();
    const Image* frame = &m_captured;
    // Scaling goes into a separate image, leaving m_captured at full size for the other users of
    // the same read-back.
    if (static_cast<int32>(m_captured.width()) != size.x || static_cast<int32>(m_captured.height()) != size.y)
    {
        m_captured.resizeInto(m_videoFrame, size, Interpolation::Nearest);
        frame = &m_videoFrame;
    }
    static_cast<void>(m_videoWriter.writeFrame(*frame, slot));
}

uint32 D3D11SwapChain::gifElapsed() const
{
    // Returning the full interval before the first frame makes that frame due at once, with a
    // delay of 60 ms. The unsigned subtraction stays right when the millisecond counter wraps.
    return m_gifStopwatchStart.hasValue() ? MillisecondClock::Now() - m_gifStopwatchStart.value() : GIFFrameIntervalMs;
}

// elapsed is in milliseconds while GIF delays count hundredths of a second, so 67 ms divides to 6
// and leaves 7 ms over.
void D3D11SwapChain::writeGIFFrame(uint32 elapsed)
{
    // Restarted only when a frame is written, so after a failed read-back the next elapsed time
    // still reaches back to the last written frame.
    m_gifStopwatchStart = MillisecondClock::Now();
    const Size size = m_gifWriter.size();
    const Image* frame = &m_captured;
    if (static_cast<int32>(m_captured.width()) != size.x || static_cast<int32>(m_captured.height()) != size.y)
    {
        Image::resizeInto(m_captured, m_gifFrame, size.x, size.y, Interpolation::Nearest);
        frame = &m_gifFrame;
    }
    // The milliseconds rounded off by the division are made up on average.
    static_cast<void>(m_gifWriter.writeFrame(*frame, elapsed / 10 + static_cast<uint32>(Random(0, 1))));
}

// Copies the back buffer into a staging texture, which the CPU can map, and from there into
// m_captured. The staging texture is kept between calls and remade when the target size changes.
bool D3D11SwapChain::captureScreen()
{
    const Size size = E::GetGraphics()->getRenderTarget().getTargetSize();
    gpu::Device* device = E::GetGraphics()->getDevice().getDevice();
    gpu::DeviceContext* context = E::GetGraphics()->getDevice().getContext();
    if (size != m_stagingSize || !m_staging)
    {
        m_staging.reset();
        gpu::Texture2DDesc desc;
        desc.width = static_cast<uint32>(size.x);
        desc.height = static_cast<uint32>(size.y);
        desc.format = gpu::Format::R8G8B8A8_Unorm;
        desc.usage = gpu::Usage::Staging;
        desc.cpuAccessFlags = gpu::CpuAccess::Read;
        m_staging = device ? device->createTexture2D(desc, {}).object : nullptr;
        if (!m_staging)
        {
            Logger::Write(LogLevel::Fail, u"Core11SwapChain::captureScreen() : m_device->CreateTexture2D() failed.");
            return false;
        }
        // Set only once the texture exists, so a failed creation is tried again on the next call.
        m_stagingSize = size;
    }
    const uint32 backBufferId = E::GetGraphics()->getRenderTarget().getBackBuffer().id();
    const std::shared_ptr<gpu::Texture2D> backBuffer = E::GetTexture()->getTexture(backBufferId);
    if (backBuffer)
    {
        context->copyResource(*m_staging, *backBuffer);
    }
    const auto width = static_cast<uint32>(size.x);
    const auto height = static_cast<uint32>(size.y);
    m_captured.resize(width, height);
    gpu::MappedSubresource mapped;
    if (gpu::Failed(context->map(*m_staging, 0, gpu::MapType::Read, 0, &mapped)))
    {
        Logger::Write(LogLevel::Fail, u"Core11SwapChain::captureScreen() : m_context->Map) failed.");
        return false;
    }
    const std::size_t rowBytes = std::size_t{width} * 4;
    auto* pixels = reinterpret_cast<uint8*>(m_captured.data());
    const auto* source = static_cast<const uint8*>(mapped.data);
    // A mapped row may be padded. At width 100 a row holds 400 bytes; with a pitch of 512, row 3
    // is read from offset 1536 but stored at 1200, so the rows are copied singly.
    if (mapped.rowPitch == rowBytes)
    {
        std::memcpy(pixels, source, rowBytes * height);
    }
    else
    {
        for (uint32 y = 0; y < height; ++y)
        {
            std::memcpy(pixels + y * rowBytes, source + std::size_t{y} * mapped.rowPitch, rowBytes);
        }
    }
    context->unmap(*m_staging, 0);
    return true;
}

// Expects the render targets to have released their GPU objects first, and to be resized
// afterwards. The new size goes into m_desc before either call, since both take it from there and
// getBufferSize reports it.
bool D3D11SwapChain::resizeTarget(const Size& size)
{
    m_desc.bufferDesc.width = static_cast<uint32>(size.x);
    m_desc.bufferDesc.height = static_cast<uint32>(size.y);
    if (gpu::Failed(m_swapChain->resizeTarget(m_desc.bufferDesc)))
    {
        Logger::Write(LogLevel::Fail, u"Core11SwapChain::resizeTarget() : m_swapChain->ResizeTarget() failed.");
        return false;
    }
    // The mode-switch flag is passed again because ResizeBuffers sets the chain's flags anew.
    if (gpu::Failed(m_swapChain->resizeBuffers(m_desc.bufferCount, m_desc.bufferDesc.width, m_desc.bufferDesc.height,
                                               m_desc.bufferDesc.format, gpu::SwapChainFlag::AllowModeSwitch)))
    {
        Logger::Write(LogLevel::Fail, u"Core11SwapChain::resizeTarget() : m_swapChain->ResizeBuffers() failed.");
        return false;
    }
    return true;
}

} // namespace sorv
