/*
 * Hands the call to the engine's notifier and returns its answer; without a notifier, runs it in
 * place.
 */
#include "engine/window/UIThread.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantNotifier.hpp"

namespace sorv::UIThread {

bool Run(const std::function<void()>& call)
{
    if (ISorvantNotifier* notifier = SorvantEngine::GetNotifier())
    {
        return notifier->call(call);
    }
    call();
    return true;
}

} // namespace sorv::UIThread
