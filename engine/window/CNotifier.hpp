#pragma once
// Scaffolding. The engine's one-slot UI-request mailbox as far as the
// engine's own message boxes need it: three atomic values, written in the
// order that lets each side see the other's stores. The full component comes
// with the mailbox of the window subsystem.

#include "engine/window/ISorvantNotifier.hpp"

#include <atomic>

namespace sorv {

class CNotifier : public ISorvantNotifier
{
public:
    void request(int32 kind) override
    {
        m_result.exchange(0);
        m_kind.exchange(kind);
        m_pending.exchange(1);
    }

    int32 pendingKind() const override { return m_pending.load() ? m_kind.load() : 0; }

    void complete(int32 result) override
    {
        m_kind.exchange(0);
        m_result.exchange(result);
        m_pending.exchange(0);
    }

    Optional<int32> poll() const override
    {
        if (m_pending.load())
        {
            return {};
        }
        return m_result.load();
    }

private:
    std::atomic<int32> m_pending{0};
    std::atomic<int32> m_kind{0};
    std::atomic<int32> m_result{0};
};

} // namespace sorv
