/*
 * Feeds a millisecond clock to the frame rate counter, keeps draw call totals for the running and
 * the finished frame, and tells its caller when asset churn should end the program. The per-frame
 * methods rely on being called once a frame, since each closes the current count.
 */
#include "engine/services/CProfiler.hpp"

#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/ParseBool.hpp"
#include "engine/core/SorvantEngine.hpp"

#include <chrono>

namespace sorv {

namespace {

uint32 MillisecondsNow()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the value wraps after about 49.7 days.
    return static_cast<uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

constexpr const char16_t* ChurnText =
    u"アセットの生成と破棄を大量に繰り返しています。コードが間違っている可能性があります。この動作が意図的であり、"
    u"アプリを終了させたくない場合は Profiler::EnableWarning() に false を設定してください。";

} // namespace

CProfiler::CProfiler(AlertBox alert) : m_clock(MillisecondsNow), m_alert(std::move(alert))
{
}

bool CProfiler::init()
{
    if (ISorvantConfig* config = SorvantEngine::GetConfig())
    {
        config->registerKey(u"Profiler.bWarning", u"true",
                            [this](const String& text)
                            {
                                const Optional<bool> warning = ParseBool(text);
                                if (!warning.hasValue())
                                {
                                    // Unparsable text is refused and m_warning keeps its value.
                                    return false;
                                }
                                m_warning = warning.value();
                                return true;
                            });
    }
    return true;
}

void CProfiler::updateFrameRate()
{
    m_frameRate.countFrame(m_clock());
}

void CProfiler::endFrameDrawCalls()
{
    // Readers get the finished frame's totals, never a half-counted one.
    m_previousDrawCalls = m_currentDrawCalls;
    m_currentDrawCalls = {};
}

bool CProfiler::checkAssetChurn()
{
    if (m_warning && m_churn.isChurning())
    {
        Logger::Write(LogLevel::Error, ChurnText);
        if (m_alert)
        {
            m_alert(u"Sorvant アセットエラー", ChurnText);
        }
        return false;
    }
    // Runs with the warning off as well, but not after the guard has fired.
    m_churn.moveOn();
    return true;
}

} // namespace sorv
