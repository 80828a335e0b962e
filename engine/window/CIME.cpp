#include "engine/window/CIME.hpp"

#include "engine/core/SorvantEngine.hpp"
#include "engine/window/ISorvantWindow.hpp"
#include "platform/window/NativeWindow.hpp"

namespace sorv {

namespace {

// The composition's line is as high as the composition font of 24 pixels
// that the engine asks for; the input method chooses the font itself here.
constexpr int32 CompositionHeight = 24;

uint64 Pack(const Point& pos)
{
    return uint64(uint32(pos.x)) | uint64(uint32(pos.y)) << 32;
}

Point Unpack(uint64 packed)
{
    return {static_cast<int32>(uint32(packed)), static_cast<int32>(uint32(packed >> 32))};
}

} // namespace

bool CIME::init()
{
    ISorvantWindow* window = SorvantEngine::GetWindow();
    m_window = window ? window->getHWND() : nullptr;
    return m_window != nullptr;
}

void CIME::applyComposition()
{
    if (!m_window || !m_window->exists())
    {
        return;
    }
    const Point pos = getCompositionPos();
    m_window->backend().setTextInputArea({pos.x, pos.y, 1, CompositionHeight});
}

Point CIME::getCompositionPos() const
{
    return Unpack(m_compositionPos.load());
}

void CIME::setCompositionPos(const Point& pos)
{
    m_compositionPos.store(Pack(pos));
}

} // namespace sorv
