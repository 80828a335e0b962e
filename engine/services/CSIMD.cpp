/*
 * Reads the processor's feature bits, turns them into SSE and AVX levels and registers the current
 * levels as settings capped by the supported ones. Without a config component the current levels
 * stay equal to the supported ones.
 */
#include "engine/services/CSIMD.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/ISorvantConfig.hpp"
#include "engine/core/SIMDSupport.hpp"
#include "engine/core/SettingValue.hpp"
#include "engine/core/SorvantEngine.hpp"
#include "platform/system/CPUID.hpp"

namespace sorv {

namespace {

// A validator that lets the current level be set to any integer up to the
// supported one.
SettingValidator LevelAtMost(const int32& supported, int32& current)
{
    // Both references are kept in the returned validator, so the CSIMD object must outlive its
    // use.
    return [&supported, &current](const String& text)
    {
        int32 level = 0;
        if (!ReadSettingInt(text, level) || level > supported)
        {
            return false;
        }
        current = level;
        return true;
    };
}

} // namespace

bool CSIMD::init()
{
    const uint32 highestLeaf = platform::ReadCPUID(0).eax;
    // A leaf above the highest one reports unrelated data, so its bits count as 0 instead.
    const uint32 leaf1Ecx = highestLeaf >= 1 ? platform::ReadCPUID(1).ecx : 0;
    const uint32 leaf7Ebx = highestLeaf >= 7 ? platform::ReadCPUID(7, 0).ebx : 0;
    const SIMDSupport support = DecideSIMDSupport(highestLeaf, leaf1Ecx, leaf7Ebx);
    m_supportedSSE = support.sse;
    m_supportedAVX = support.avx;

    LogSIMDSupport(support);

    // Set before registering, because the defaults are formatted from these members and a later
    // assignment would overwrite a configured level.
    m_currentSSE = m_supportedSSE;
    m_currentAVX = m_supportedAVX;
    if (ISorvantConfig* config = SorvantEngine::GetConfig())
    {
        config->registerKey(u"SIMD.CurrentSSE", Format(m_currentSSE), LevelAtMost(m_supportedSSE, m_currentSSE));
        config->registerKey(u"SIMD.CurrentAVX", Format(m_currentAVX), LevelAtMost(m_supportedAVX, m_currentAVX));
    }
    return true;
}

} // namespace sorv
