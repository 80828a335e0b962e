/*
 * Forwards capture requests to the swap chain, filling in a time-stamped path when the caller
 * names none. The graphics component is looked up on each request, and without one nothing is
 * captured.
 */
#include "engine/graphics/FrameCapture.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "engine/graphics/D3D11SwapChain.hpp"
#include "engine/graphics/ISorvantGraphics.hpp"

namespace sorv::FrameCapture {

FilePath DefaultPath(const DateTime& time, StringView extension)
{
    // The extension must bring its own dot, as none is added here.
    return FileSystem::StartupDirectory() + u"Screenshot/" + time.format(u"yyyyMMdd-HHmmss-SSS") + String(extension);
}

void SaveScreenshot()
{
    // The empty path makes the other overload choose the default.
    SaveScreenshot(FilePath());
}

void SaveScreenshot(const FilePath& path)
{
    ISorvantGraphics* graphics = SorvantEngine::GetGraphics();
    if (graphics == nullptr)
    {
        return;
    }
    graphics->getSwapChain().requestScreenshot(path.isEmpty() ? DefaultPath(DateTime::Now(), u".png") : path);
}

bool StartRecording(const Size& size)
{
    return StartRecording(FilePath(), size);
}

bool StartRecording(const FilePath& path, const Size& size)
{
    ISorvantGraphics* graphics = SorvantEngine::GetGraphics();
    if (graphics == nullptr)
    {
        // Callers cannot tell this from a recording the swap chain refused.
        return false;
    }
    return graphics->getSwapChain().startRecording(path.isEmpty() ? DefaultPath(DateTime::Now(), u".mp4") : path, size);
}

void StopRecording()
{
    if (ISorvantGraphics* graphics = SorvantEngine::GetGraphics())
    {
        graphics->getSwapChain().stopRecording();
    }
}

} // namespace sorv::FrameCapture
