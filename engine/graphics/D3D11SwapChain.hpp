#pragma once
// The swap chain of the engine window, on OpenGL 4.5 through platform/gpu:
// its back buffer is a texture that present copies into the SDL2 window
// before the swap. Made once at start-up, presented each frame with or
// without vertical sync, resized with the window, and read back into an
// Image when a screenshot is due, a screen recording wants a frame (H.264
// in slots of 1/60 s: each presented frame takes the slot of its time) or a
// GIF recording wants its next frame.

#include "engine/core/Optional.hpp"
#include "engine/core/Size.hpp"
#include "engine/core/String.hpp"
#include "engine/graphics/CaptureKeys.hpp"
#include "engine/image/AnimatedGIFWriter.hpp"
#include "engine/image/Image.hpp"
#include "engine/media/VideoWriter.hpp"
#include "platform/gpu/Device.hpp"
#include "platform/gpu/NativeWindow.hpp"
#include "platform/gpu/SwapChain.hpp"

#include <memory>
#include <vector>

namespace sorv {

class D3D11SwapChain
{
public:
    D3D11SwapChain() = default;
    ~D3D11SwapChain();
    D3D11SwapChain(const D3D11SwapChain&) = delete;
    D3D11SwapChain& operator=(const D3D11SwapChain&) = delete;

    // On the window, with the graphics component's device. Logs each failure.
    [[nodiscard]] bool create(platform::gpu::NativeWindow window, const Size& size, bool windowed);

    // Presents, then acts on the capture keys, saves a pending screenshot,
    // writes a due GIF frame and the recording's frame. False only when
    // presenting fails: a capture that fails is logged, skips what needed
    // it, and the frame goes on.
    [[nodiscard]] bool present(const CaptureKeys& keys);
    [[nodiscard]] bool resizeTarget(const Size& size);
    // Reads the back buffer into the captured image.
    [[nodiscard]] bool captureScreen();

    void setVerticalSync(bool enabled) { m_verticalSync = enabled; }
    bool getVerticalSync() const { return m_verticalSync; }
    // Kept only when no request is pending; an empty path reads the frame
    // back but saves nothing.
    void requestScreenshot(const Optional<String>& path);

    // While the writer (a handle the caller keeps too) is open, a frame is
    // read back and written to it whenever 60 ms have passed since the last,
    // scaled to its size.
    void setGIFWriter(const AnimatedGIFWriter& writer) { m_gifWriter = writer; }

    // False while a recording runs or for a side below 1; else whether the
    // writer opened (codec 7, 60 frames a second). A presented frame is
    // written, scaled to the size given here, at the slot of its time since
    // the first (MillisecondClock), unless that slot has one already.
    [[nodiscard]] bool startRecording(const FilePath& path, const Size& size);
    void stopRecording();
    bool isRecording() const { return m_videoWriter.isOpened(); }

    const Image& getCapturedImage() const { return m_captured; }
    platform::gpu::SwapChain* getSwapChain() const { return m_swapChain.get(); }
    Size getBufferSize() const;

private:
    static constexpr uint32 GIFFrameIntervalMs = 60;

    bool captureDue() const { return m_screenshotPath.hasValue(); }
    // Milliseconds since the last GIF frame; the interval before the first.
    uint32 gifElapsed() const;
    void writeGIFFrame(uint32 elapsed);
    // The recording's slot for the frame shown at shownAt (MillisecondClock);
    // none when no recording runs or the slot has been written already.
    Optional<int64> dueVideoSlot(uint32 shownAt);
    void writeVideoFrame(int64 slot);

    std::shared_ptr<platform::gpu::Device> m_device;
    std::shared_ptr<platform::gpu::Output> m_output;
    std::vector<platform::gpu::ModeDesc> m_modes;
    std::shared_ptr<platform::gpu::SwapChain> m_swapChain;
    platform::gpu::SwapChainDesc m_desc;
    bool m_verticalSync = true;
    Optional<String> m_screenshotPath;
    Size m_stagingSize;
    std::shared_ptr<platform::gpu::Texture2D> m_staging;
    Image m_captured;
    AnimatedGIFWriter m_gifWriter;
    // When the last GIF frame was written (MillisecondClock); none before.
    Optional<uint32> m_gifStopwatchStart;
    Image m_gifFrame;
    VideoWriter m_videoWriter;
    // When the recording's first frame was shown (MillisecondClock).
    Optional<uint32> m_recordingStart;
    Image m_videoFrame;
};

} // namespace sorv
