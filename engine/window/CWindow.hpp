#pragma once
// Scaffolding. The engine creates this component so that its slot exists.
// The full component, with a real window and its messages, comes with the
// window subsystem. Until then there is no window: its start succeeds, its
// per-frame calls do nothing, and the only message is the quit message that
// destroying the window posts.

#include "engine/window/ISorvantWindow.hpp"

namespace sorv {

class CWindow : public ISorvantWindow
{
public:
    bool init() override { return true; }
    void show() override {}
    void destroy() override { m_quitPosted = true; }
    bool update() override { return true; }
    void setTopmost() override {}
    bool processMessages(int32) override
    {
        const bool quit = m_quitPosted;
        m_quitPosted = false;
        return !quit;
    }

private:
    bool m_quitPosted = false;
};

} // namespace sorv
