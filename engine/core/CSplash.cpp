#include "engine/core/CSplash.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/Logger.hpp"

#include <system_error>

namespace sorv {

namespace {

constexpr const char16_t* SplashImage = u"/101";

void SplashThreadProc(std::atomic<bool>* stop)
{
    if (!FileSystem::Exists(SplashImage))
    {
        *stop = true;
        return;
    }
    // Not built yet: decoding the image needs the image library, which sits
    // above the core, and the window that shows it (an ISplashSurface for
    // RunSplashFade) needs the window layer; both are to be handed in with
    // the window layer. Until then an embedded "/101" counts as an image
    // that does not load.
    Logger::Write(LogLevel::Fail, u"スプラッシュ画像のロードに失敗しました。");
}

} // namespace

CSplash::~CSplash() { stop(1); }

void CSplash::start()
{
    try
    {
        m_thread = std::thread(SplashThreadProc, &m_stop);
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
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

} // namespace sorv
