#include "engine/services/CSplash.hpp"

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
    // Not built yet: the image library and the window layer both sit above
    // the core, and nothing hands the splash a decoder for the image or the
    // window that shows it (an ISplashSurface for RunSplashFade). Until
    // then an embedded "/101" counts as an image that does not load.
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
