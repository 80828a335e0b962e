#pragma once
// The cursor on the window's system cursors. The style is shared with the
// UI thread as one atomic value; the rest of the setting stays on the
// application thread.

#include "engine/window/ISorvantCursor.hpp"

#include <atomic>

namespace sorv {

namespace platform::window {
class NativeWindow;
}

class CCursor : public ISorvantCursor
{
public:
    [[nodiscard]] bool init() override;
    void setPos(const Point& pos) override;
    CursorSetting getStyle() const override;
    void setStyle(const CursorSetting& setting) override;
    void applyStyle() override;
    void draw() override;

private:
    platform::window::NativeWindow* m_window = nullptr;
    std::atomic<int32> m_style{static_cast<int32>(CursorStyle::Arrow)};
    Picture m_image;
    Point m_hotSpot;
};

} // namespace sorv
