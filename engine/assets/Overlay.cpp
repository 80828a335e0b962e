/*
 * Forwards clearing and printing to the engine's overlay, and does nothing when there is none.
 */
#include "engine/assets/Overlay.hpp"

#include "engine/assets/ISorvantApplicationUtility.hpp"
#include "engine/core/SorvantEngine.hpp"

namespace sorv {

namespace {

ISorvantApplicationUtility* Utility()
{
    // Instance() is tested first, so the utility is asked for only while an engine exists.
    return SorvantEngine::Instance() ? SorvantEngine::GetApplicationUtility() : nullptr;
}

} // namespace

void OverlayClear()
{
    if (ISorvantApplicationUtility* utility = Utility())
    {
        utility->clear();
    }
}

void OverlayPrintLine(const String& text)
{
    if (ISorvantApplicationUtility* utility = Utility())
    {
        utility->print(text);
        utility->print(u"\n");
    }
}

} // namespace sorv
