/*
 * Runs the splash on its own thread: load the image, convert its pixels, create the window, then
 * fade until m_stop is set. The owner and the thread share only m_stop and m_wait, which is why
 * the thread must be joined before the object goes.
 */
#include "engine/services/CSplash.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/Logger.hpp"
#include "engine/image/Image.hpp"
#include "engine/services/SplashWindow.hpp"

#include <system_error>

namespace sorv {

namespace {

constexpr const char16_t* SplashImage = u"/101";

void SplashThreadProc(std::atomic<bool>* stop, const SplashTurnWait& wait)
{
    if (!FileSystem::Exists(SplashImage))
    {
        *stop = true;
        return;
    }
    Array<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    {
        const Image image(SplashImage);
        if (image.isEmpty())
        {
            Logger::Write(LogLevel::Fail, u"スプラッシュ画像のロードに失敗しました。");
            return;
        }
        width = static_cast<int32>(image.width());
        height = static_cast<int32>(image.height());
        // Converted into a separate array so that the decoded image is freed at the end of this
        // block, before the window is made.
        pixels = PremultipliedBGRA(reinterpret_cast<const uint8*>(image.data()), image.pixelCount());
    }
    SplashWindow window;
    if (!window.create(width, height, pixels))
    {
        window.destroy();
        return;
    }
    // The window holds the picture now.
    pixels = {};
    RunSplashFade(window, *stop, wait);
}

} // namespace

CSplash::~CSplash()
{
    stop(1);
}

void CSplash::start()
{
    try
    {
        // std::thread copies its arguments; std::cref passes the member itself.
        m_thread = std::thread(SplashThreadProc, &m_stop, std::cref(m_wait));
    }
    catch (const std::system_error&)
    {
        // No splash then; the engine starts without it.
        m_stop = true;
    }
}

void CSplash::stop(int32)
{
    if (!m_thread.joinable() && m_stop)
    {
        return;
    }
    m_stop.exchange(true);
    // Wakes a turn wait that blocks on the flag. A thread that has already finished still needs
    // the join below.
    m_stop.notify_all();
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

} // namespace sorv
