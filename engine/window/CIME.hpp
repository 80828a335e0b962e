#pragma once
// The input method's composition point, written by the application thread
// and read by the UI thread as one atomic value.

#include "engine/window/ISorvantIME.hpp"

#include <atomic>

namespace sorv {

namespace platform::window {
class NativeWindow;
}

class CIME : public ISorvantIME
{
public:
    [[nodiscard]] bool init() override;
    void applyComposition() override;
    Point getCompositionPos() const override;
    void setCompositionPos(const Point& pos) override;

private:
    platform::window::NativeWindow* m_window = nullptr;
    // x in the low half, y in the high half.
    std::atomic<uint64> m_compositionPos{0};
};

} // namespace sorv
